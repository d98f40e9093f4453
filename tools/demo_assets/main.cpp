// demo_assets: draws the demo quest's pictures and synthesises its sounds.
//
//   demo_assets QUEST_DIR               writes every file under QUEST_DIR
//   demo_assets --check-only QUEST_DIR  writes nothing; fails unless the files in QUEST_DIR are
//                                       byte for byte what the generator makes now
//
// Both print the distinctness of the signs and fail when two are too alike.
// Exit status: 0 fine, 1 a check failed, 2 bad arguments or a file that cannot be written.

#include "tools/demo_assets/Catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using demo_assets::Asset;

namespace {

std::optional<std::vector<std::uint8_t>> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error(path.string() + ": cannot write file");
}

void writeAll(const std::vector<Asset>& assets, const fs::path& root)
{
    for (const Asset& a : assets) {
        const fs::path path = root / a.path;
        fs::create_directories(path.parent_path());
        if (a.picture)
            a.picture->savePng(path);
        else
            writeBytes(path, a.bytes);
    }
    std::cout << "wrote " << assets.size() << " files under " << root.string() << "\n";
}

// The engine encodes PNGs only into files, so pictures go through a private scratch folder
// that is removed again; nothing is written into the quest folder.
class ScratchDir
{
public:
    ScratchDir()
    {
        std::string pattern = (fs::temp_directory_path() / "demo_assets.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder in " + fs::temp_directory_path().string());
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Tells a stale picture from one merely encoded by another libpng or zlib version.
bool samePixels(const std::vector<std::uint8_t>& png, const zq::Texture& made, const std::string& name)
{
    try {
        const zq::Texture found = zq::Texture::decode(png, name);
        return found.width() == made.width() && found.height() == made.height() &&
               found.pixels() == made.pixels();
    } catch (const std::exception&) {
        return false;
    }
}

bool checkAll(const std::vector<Asset>& assets, const fs::path& root)
{
    ScratchDir scratch;
    int bad = 0;
    for (const Asset& a : assets) {
        std::vector<std::uint8_t> expected = a.bytes;
        if (a.picture) {
            const fs::path tmp = scratch.path() / "picture.png";
            a.picture->savePng(tmp);
            expected = readBytes(tmp).value_or(std::vector<std::uint8_t>{});
        }
        const auto found = readBytes(root / a.path);
        if (!found) {
            std::cout << "missing: " << a.path << "\n";
            ++bad;
        } else if (*found != expected) {
            std::cout << "differs from what the generator makes: " << a.path;
            if (a.picture && samePixels(*found, *a.picture, a.path))
                std::cout << " (same pixels, other encoding: this machine's libpng or zlib is not the one"
                             " that wrote it)";
            std::cout << "\n";
            ++bad;
        }
    }
    if (bad == 0)
        std::cout << "all " << assets.size() << " files match the generator\n";
    else
        std::cout << bad << " of " << assets.size()
                  << " files out of date; regenerate them with: demo_assets QUEST_DIR\n";
    return bad == 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool checkOnly = false;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check-only")
            checkOnly = true;
        else if (root.empty() && !arg.starts_with("-"))
            root = arg;
        else {
            std::cerr << "demo_assets: unexpected argument '" << arg << "'\n";
            root.clear();
            break;
        }
    }
    if (root.empty()) {
        std::cerr << "usage: demo_assets [--check-only] QUEST_DIR\n";
        return 2;
    }
    try {
        const demo_assets::Catalogue cat = demo_assets::makeCatalogue();
        std::cout << cat.distinctness.report();
        const bool distinct = cat.distinctness.passes();
        if (!distinct)
            std::cout << "FAILED: two signs, or a sign and itself turned, are closer than the threshold\n";
        if (checkOnly)
            return checkAll(cat.assets, root) && distinct ? 0 : 1;
        // Written even when too alike, so that the pictures can be looked at.
        writeAll(cat.assets, root);
        return distinct ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "demo_assets: " << e.what() << "\n";
        return 2;
    }
}
