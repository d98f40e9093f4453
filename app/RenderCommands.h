#pragma once

#include <filesystem>

namespace zq {
class Engine;
}

namespace zq::app {

class ScriptCommands;

// The commands that look at the drawn picture: shot (a PNG of the screen) and expect pixel.
void addRenderCommands(ScriptCommands& c);

// Writes the current frame of the engine as a PNG file (drawn now if it has not been).
void writeShot(Engine& engine, const std::filesystem::path& file);

} // namespace zq::app
