// Template files, named by their resource name: loading never crashes, and what loads without
// problems can be dumped.

#include "fuzz/FuzzSupport.h"

#include "platform/scenefiles/SceneLoader.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::loadContent("resources/ZzFuzz.json", data, size, [](SceneLoader& loader) {
        GameObject* t = loader.loadTemplate("ZzFuzz");
        loader.resolveAll();
        return t ? std::vector<const GameObject*>{t} : std::vector<const GameObject*>{};
    });
    return 0;
}
