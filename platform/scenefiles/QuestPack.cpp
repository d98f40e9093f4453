/*
 * Writes and reads the single-file form of a quest. Packing gathers the folder's files and the
 * extras into one list of path pairs, then appends a record for each to a byte vector. Reading
 * goes through one walker that checks the header, sizes and paths and hands each file's place to a
 * callback; listing and unpacking each pass their own. Writer and reader apply the same path rule,
 * so packing refuses a path that unpacking would reject.
 */
#include "platform/scenefiles/QuestPack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zq {

namespace {

constexpr char kMagic[] = "ZQPACK1\n";
// Leaves out the literal's closing zero: 9 - 1 = 8 bytes.
constexpr std::size_t kMagicSize = sizeof kMagic - 1;

void putNumber(std::vector<char>& out, std::uint64_t v, int bytes)
{
    // Low byte first whatever the machine's own order: 258 in 4 bytes becomes 02 01 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::vector<char> readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void add(std::vector<char>& out, const std::string& path, const std::vector<char>& bytes)
{
    putNumber(out, path.size(), 4);
    out.insert(out.end(), path.begin(), path.end());
    putNumber(out, bytes.size(), 8);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

bool safePath(const std::string& p)
{
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        const std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Walks the pack; calls fn(path, offset of the bytes, size) for each file.
template <class Fn> void walk(const std::vector<char>& pack, Fn fn)
{
    if (pack.size() < kMagicSize || std::memcmp(pack.data(), kMagic, kMagicSize) != 0)
        throw std::runtime_error("not a quest pack");
    std::size_t at = kMagicSize;
    auto number = [&](int bytes) {
        // at never passes pack.size(), so the subtraction can't wrap; adding a huge size read from
        // the pack to at could.
        if (pack.size() - at < static_cast<std::size_t>(bytes))
            throw std::runtime_error("the quest pack is cut short");
        std::uint64_t v = 0;
        // Without the unsigned cast, a byte of 0xff could be sign-extended and set all the higher
        // bits of v.
        for (int i = 0; i < bytes; ++i)
            v |= std::uint64_t(static_cast<unsigned char>(pack[at + i])) << (8 * i);
        at += bytes;
        return v;
    };
    while (at < pack.size()) {
        const std::uint64_t nameSize = number(4);
        if (pack.size() - at < nameSize)
            throw std::runtime_error("the quest pack is cut short");
        std::string path(pack.data() + at, nameSize);
        at += nameSize;
        if (!safePath(path))
            throw std::runtime_error("the quest pack names a file outside its folder: '" + path + "'");
        const std::uint64_t size = number(8);
        if (pack.size() - at < size)
            throw std::runtime_error("the quest pack is cut short in " + path);
        // Called while later records are still unchecked, so a callback with lasting effects needs
        // a full pass first, as unpack does.
        fn(path, at, size);
        at += size;
    }
}

} // namespace

std::vector<char> QuestPack::pack(const std::filesystem::path& folder, const std::string& prefix,
                                  const std::vector<std::pair<std::string, std::filesystem::path>>& extra,
                                  const Edit& edit)
{
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        // generic_string gives '/' on Windows too; safePath refuses a backslash.
        const std::string rel = std::filesystem::relative(entry.path(), folder).generic_string();
        files.emplace_back(prefix.empty() ? rel : prefix + "/" + rel, entry.path());
    }
    // Directory iteration has no set order; sorting makes equal folders pack alike. The extras
    // follow in the caller's order.
    std::sort(files.begin(), files.end());
    files.insert(files.end(), extra.begin(), extra.end());
    std::vector<char> out(kMagic, kMagic + kMagicSize);
    for (const auto& [path, file] : files) {
        if (!safePath(path))
            throw std::runtime_error("cannot pack '" + path + "': not a plain relative path");
        std::vector<char> bytes = readWhole(file);
        // Runs before add so that the stored size is that of the changed bytes.
        if (edit)
            edit(path, bytes);
        add(out, path, bytes);
    }
    return out;
}

std::vector<std::pair<std::string, std::uint64_t>> QuestPack::list(const std::vector<char>& pack)
{
    std::vector<std::pair<std::string, std::uint64_t>> out;
    walk(pack, [&](const std::string& path, std::size_t, std::uint64_t size) { out.emplace_back(path, size); });
    return out;
}

void QuestPack::unpack(const std::vector<char>& pack, const std::filesystem::path& dest)
{
    list(pack); // the whole pack is checked before anything is written
    walk(pack, [&](const std::string& path, std::size_t at, std::uint64_t size) {
        const std::filesystem::path file = dest / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(pack.data() + at, static_cast<std::streamsize>(size));
        // A failed open makes the write do nothing and leaves the stream failed, so this test
        // covers both. Files written before it stay on disk.
        if (!out)
            throw std::runtime_error(file.string() + ": cannot be written");
    });
}

} // namespace zq
