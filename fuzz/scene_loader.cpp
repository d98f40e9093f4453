// Scene files: loading never crashes, and what loads without problems can be dumped.

#include "fuzz/FuzzSupport.h"

#include "platform/engine/AssetCache.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneFiles.h"
#include "platform/engine/SceneLoader.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& quest = fuzz::demoCopy();
    fuzz::writeFile(quest / "scenes" / "Fuzz.json", data, size);
    auto assets = std::make_shared<AssetCache>(quest);
    ResourceStore store(fuzz::engine().registry(), quest, assets);
    SceneLoader loader(store);
    try {
        auto roots = loader.loadScene("scenes/Fuzz.json");
        if (loader.problems().empty())
            for (const auto& root : roots)
                (void)dumpObject(*root);
    } catch (const ContentError&) {
    }
    return 0;
}
