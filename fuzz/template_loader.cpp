// Template files, named by their resource name: loading never crashes, and what loads without
// problems can be dumped.

#include "fuzz/FuzzSupport.h"

#include "platform/engine/AssetCache.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneFiles.h"
#include "platform/engine/SceneLoader.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& quest = fuzz::demoCopy();
    fuzz::writeFile(quest / "resources" / "ZzFuzz.json", data, size);
    auto assets = std::make_shared<AssetCache>(quest);
    ResourceStore store(fuzz::engine().registry(), quest, assets);
    SceneLoader loader(store);
    try {
        GameObject* t = loader.loadTemplate("ZzFuzz");
        loader.resolveAll();
        if (t && loader.problems().empty())
            (void)dumpObject(*t);
    } catch (const ContentError&) {
    }
    return 0;
}
