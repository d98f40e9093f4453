// The preferences file: loading never crashes, and what a store writes reads back to the same
// file (a load and a commit change nothing more).

#include "fuzz/FuzzSupport.h"

#include "platform/services/PreferencesStore.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto dir = fuzz::scratch() / "prefs";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec); // files set aside by the run before
    const auto file = dir / "quest.prefs";
    fuzz::writeFile(file, data, size);
    std::string first;
    {
        PreferencesStore store(file, [](const std::string&) {});
        store.save();
        first = fuzz::readFile(file);
    }
    PreferencesStore again(file, [](const std::string&) {});
    again.save();
    if (fuzz::readFile(file) != first)
        fuzz::fail("a committed file reads back different:\n" + first + "\n---\n" + fuzz::readFile(file));
    return 0;
}
