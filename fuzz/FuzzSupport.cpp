/*
 * Supplies the shared ground of a set of fuzz targets: a temporary folder, file reading and
 * writing, one engine and a trial load of generated content. The folder, the engine and the demo
 * copy are function-local statics, made at first use and kept across inputs, while loadContent
 * builds its asset cache, template store and loader anew for each input so that nothing they
 * cached for an earlier one is used.
 */
#include "fuzz/FuzzSupport.h"

#include "platform/assets/AssetCache.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scenefiles/SceneFiles.h"
#include "platform/scenefiles/SceneLoader.h"
#include "platform/host/Host.h"
#include "game/GameTypes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace zq::fuzz {

namespace {

struct Scratch
{
    std::filesystem::path dir;
    Scratch()
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, and the folder's name
        // is read back from the same one.
        std::string pattern = (std::filesystem::temp_directory_path() / "zandor-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            fail("cannot make a scratch folder");
        dir = pattern;
    }
    ~Scratch()
    {
        // With an error code, remove_all reports a failed deletion there instead of throwing out
        // of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

} // namespace

const std::filesystem::path& scratch()
{
    static Scratch s;
    return s.dir;
}

void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        fail("cannot write " + path.string());
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Engine& engine()
{
    static std::unique_ptr<Host> host = [] {
        HostDef def;
        def.engineOnly = true;
        def.logSink = Log::Sink{};
        def.registerTypes = registerGameTypes;
        return std::make_unique<Host>(std::move(def));
    }();
    return host->engine();
}

const std::filesystem::path& demoCopy()
{
    static const std::filesystem::path dir = [] {
        const std::filesystem::path demo = std::filesystem::path(ZQ_SOURCE_DIR) / "demo";
        const std::filesystem::path copy = scratch() / "demo";
        std::filesystem::create_directories(copy);
        for (const char* sub : {"resources", "pictures", "sounds"})
            std::filesystem::copy(demo / sub, copy / sub, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(copy / "scenes");
        return copy;
    }();
    return dir;
}

void loadContent(const std::filesystem::path& relative, const uint8_t* data, size_t size,
                 const std::function<std::vector<const GameObject*>(SceneLoader&)>& load)
{
    const auto& quest = demoCopy();
    writeFile(quest / relative, data, size);
    auto assets = std::make_shared<AssetCache>(quest);
    ResourceStore store(engine().registry(), quest, assets);
    SceneLoader loader(store);
    try {
        // The returned pointers own nothing, so load must leave the objects alive elsewhere, such
        // as in a variable of its caller, until the dump is done.
        const auto made = load(loader);
        if (loader.problems().empty())
            for (const GameObject* g : made)
                (void)dumpObject(*g);
    } catch (const ContentError&) {
    }
}

void fail(std::string_view what)
{
    // A string_view need not end in a zero byte, so its length goes along as the precision.
    std::fprintf(stderr, "fuzz property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

} // namespace zq::fuzz
