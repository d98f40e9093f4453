#include "timers/CountdownText.h"

#include <cstdlib>

namespace Zandor {

std::string countdownText(int leftSec)
{
    int secs = leftSec % 60;
    std::string s = std::to_string(std::abs(secs));
    if (s.size() < 2)
        s.insert(0, "0");
    return std::to_string(leftSec / 60) + ":" + (secs < 0 ? "-" : "") + s;
}

std::string countFocusChange(bool focus, double realtimeSinceStartup, int& pauseTime, int& unpauseTime,
                             int& curTime)
{
    int t = static_cast<int>(realtimeSinceStartup);
    if (focus) {
        unpauseTime = t;
        curTime += t - pauseTime;
        return "unfocus " + std::to_string(unpauseTime);
    }
    pauseTime = t;
    return "focus " + std::to_string(pauseTime);
}

} // namespace Zandor
