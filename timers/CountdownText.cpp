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

} // namespace Zandor
