#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zq {

// A quest folder (and any other files the player's copy needs, such as fonts) packed into one file,
// so that a static web host serves a quest as a single download, unpacked into the browser's file
// system before the game opens it. The layout:
//
//   "ZQPACK1\n", then per file: its path (u32 length, UTF-8, '/'-separated, relative), its size
//   (u64) and its bytes; all numbers little-endian.
//
// Unpacking refuses (std::runtime_error) a path that is absolute, empty, has an empty, "." or ".."
// part or a backslash, and a pack cut short, before it writes anything.
class QuestPack
{
public:
    // Sees each file's packed path and bytes before they go in, and may change the bytes.
    using Edit = std::function<void(const std::string& path, std::vector<char>& bytes)>;

    // The files of folder (recursively, in path order) under prefix/, and the extra files
    // (packed path, file on disk), each through edit when given. Throws std::runtime_error for a
    // file that cannot be read.
    static std::vector<char> pack(const std::filesystem::path& folder, const std::string& prefix,
                                  const std::vector<std::pair<std::string, std::filesystem::path>>& extra = {},
                                  const Edit& edit = {});
    // The packed paths and their sizes, checked, without writing anything.
    static std::vector<std::pair<std::string, std::uint64_t>> list(const std::vector<char>& pack);
    // Writes every file of the pack below dest, making folders as needed.
    static void unpack(const std::vector<char>& pack, const std::filesystem::path& dest);
};

} // namespace zq
