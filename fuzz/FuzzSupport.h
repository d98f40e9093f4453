#pragma once

// What the fuzz targets share: a scratch folder of the process's own, a file written into it, and
// an engine with every type registered. Only the exceptions a parser is documented to throw for
// bad input are caught by the targets; anything else (a crash, a sanitizer report, another
// exception) is a finding.

#include "platform/scene/Engine.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace zq {
class GameObject;
class SceneLoader;
} // namespace zq

namespace zq::fuzz {

// Made on first use, removed when the process ends.
const std::filesystem::path& scratch();
void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size);
std::string readFile(const std::filesystem::path& path);
// The engine alone with the game's types, quiet.
Engine& engine();
// A quest folder in the scratch folder with the bundled demo's templates, pictures and sounds, so
// that fuzzed content can name real ones.
const std::filesystem::path& demoCopy();
// Writes the input to that file of the demo copy and hands a loader on a fresh template store to
// load, which returns the objects it made; they are dumped when the load found no problem. A ContentError
// ends the input quietly.
void loadContent(const std::filesystem::path& relative, const uint8_t* data, size_t size,
                 const std::function<std::vector<const GameObject*>(SceneLoader&)>& load);
// Stops the run with a message when a property that must hold does not.
[[noreturn]] void fail(std::string_view what);

} // namespace zq::fuzz
