#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zq {

// Raises the ContentError for a whole file (no line or column): "file: message".
[[noreturn]] void failContent(const std::string& file, const std::string& message);

// The bytes of a content file; a missing, irregular or unreadable file is a ContentError.
std::vector<std::uint8_t> readContentFile(const std::filesystem::path& path);

} // namespace zq
