// Commits an incrementing counter to a preferences file in a loop until it is killed, for the crash
// test. Prints "ready" once the file is loaded, then each counter after its commit has returned.
//
//   prefs_crash_writer <file> <padding-bytes>
//
// The padding text makes every commit large enough that a kill often lands in the middle of one. It
// starts with the counter so that a reader can tell a padding from another commit.

#include "platform/services/PreferencesStore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string padding(int counter, size_t size)
{
    std::string s = std::to_string(counter) + ":";
    const std::string pattern = "line \"quoted\" \\ slash\n";
    while (s.size() < size)
        s += pattern;
    s.resize(size);
    return s;
}

bool say(const std::string& line)
{
    std::string text = line + "\n";
    // Short lines are written to a pipe in one piece, so the reader never sees half a number.
    return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file> <padding-bytes>\n", argv[0]);
        return 2;
    }
    const size_t size = std::strtoul(argv[2], nullptr, 10);
    bool failed = false;
    zq::PreferencesStore store(argv[1], [&](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        failed = true;
    });
    if (failed || !say("ready"))
        return 1;

    // Stops on its own in case the test that started it is gone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int counter = store.getInt("counter") + 1; std::chrono::steady_clock::now() < end; ++counter) {
        store.setInt("counter", counter);
        store.setString("padding", padding(counter, size));
        store.save();
        if (store.changed() || failed)
            return 1;
        if (!say(std::to_string(counter)))
            return 1;
    }
    return 0;
}
