#pragma once

// The quest contract with a timer alarm on the flow controller, and helpers to read what the
// countdowns did: alarms played, debug lines, on-screen log lines.

#include "platform/assets/AudioClip.h"
#include "platform/media/AvRecorder.h"
#include "quest/GameflowController.h"
#include "tests/helpers/QuestFixture.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace zq::test {

class CountdownFixture : public QuestFixture
{
protected:
    CountdownFixture()
    {
        gameflow->timerAlarm =
            std::make_shared<const AudioClip>("alarm", 1, 8000, std::vector<std::int16_t>(800));
    }

    int alarms()
    {
        auto& ev = AvRecorder::of(engine()).events();
        return static_cast<int>(std::count_if(ev.begin(), ev.end(), [](const AvEvent& e) {
            return e.kind == AvEventKind::SoundOneShot && e.name == "alarm";
        }));
    }
    int logCount(const std::string& text)
    {
        int n = 0;
        for (auto& l : world.logLines())
            n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // The on-screen message log, one entry per line (the first, before any message, is empty).
    std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        std::stringstream in(infoText());
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                out.push_back(line);
        return out;
    }
    // Steps frames with game time stopped until real time reaches t (no ticks meanwhile).
    void idleUntilRealtime(double t)
    {
        engine().setTimeScale(0);
        ASSERT_TRUE(stepUntil([&] { return engine().realtimeSinceStartup() >= t; }, 10000));
    }
};

} // namespace zq::test
