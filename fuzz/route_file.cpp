// Route files: reading never crashes, and a route that reads builds into a quest whose manifest
// opens and whose every generated file is JSON. The quest folder holds the demo's pictures, so
// that fuzzed routes can name real signs and get past the reader to the builder.

#include "fuzz/FuzzSupport.h"

#include "authoring/QuestBuilder.h"
#include "platform/core/JsonValue.h"
#include "platform/scenefiles/QuestFolder.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& dir = fuzz::demoCopy();
    fuzz::writeFile(dir / authoring::kRouteFile, data, size);
    try {
        const authoring::BuildReport r = authoring::buildQuest(dir, true);
        (void)QuestFolder::open(dir);
        for (const std::string& f : r.written)
            (void)parseJson(fuzz::readFile(dir / f), f);
    } catch (const ContentError&) {
    }
    return 0;
}
