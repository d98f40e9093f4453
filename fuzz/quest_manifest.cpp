// The quest manifest: reading never crashes; a manifest that opens names only scenes inside its
// folder.

#include "fuzz/FuzzSupport.h"

#include "platform/scenefiles/QuestFolder.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto dir = fuzz::scratch() / "quest";
    fuzz::writeFile(dir / QuestFolder::kManifest, data, size);
    std::vector<ContentProblem> problems;
    (void)QuestFolder::read(dir, problems);
    try {
        QuestFolder q = QuestFolder::open(dir);
        for (const std::string& s : q.scenes())
            if (!QuestFolder::isContentPath(s))
                fuzz::fail("a scene outside the quest folder: " + s);
        if (q.screenWidth() < 1 || q.screenHeight() < 1)
            fuzz::fail("a screen side below 1");
    } catch (const ContentError&) {
    }
    return 0;
}
