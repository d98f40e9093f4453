#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zq {

// Raises the ContentError for a whole file (no line or column): "file: message".
[[noreturn]] void failContent(const std::string& file, const std::string& message);

// The bytes of a content file; a missing, irregular or unreadable file is a ContentError that
// names the file as `shown` (the path itself when empty). Only regular files are read: a FIFO or
// a device named as content would otherwise block the loader, or never end.
std::vector<std::uint8_t> readContentFile(const std::filesystem::path& path, const std::string& shown = {});
// The same, as text.
std::string readContentText(const std::filesystem::path& path, const std::string& shown = {});

} // namespace zq
