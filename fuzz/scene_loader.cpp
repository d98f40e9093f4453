// Scene files: loading never crashes, and what loads without problems can be dumped.

#include "fuzz/FuzzSupport.h"

#include "platform/scenefiles/SceneLoader.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The roots are kept until the dump is done.
    std::vector<std::unique_ptr<GameObject>> roots;
    fuzz::loadContent("scenes/Fuzz.json", data, size, [&](SceneLoader& loader) {
        roots = loader.loadScene("scenes/Fuzz.json");
        std::vector<const GameObject*> made;
        for (const auto& r : roots)
            made.push_back(r.get());
        return made;
    });
    return 0;
}
