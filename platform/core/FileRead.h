#pragma once

#include <filesystem>
#include <string>

namespace zq {

// The whole of a regular file. Opened without blocking, and asked whether it is a regular file
// through the descriptor that was opened, so that a FIFO or a device in its place neither blocks
// nor streams for ever. Throws std::system_error: the errno of open or read (no_such_file_or_directory
// when there is no file), or invalid_argument when the file is not a regular one.
std::string readRegularFile(const std::filesystem::path& path);

} // namespace zq
