/*
 * Holds the arithmetic and text shared by LeftTimer and totalTimer. Both pass their own fields by
 * reference, so no state is kept here. A focus change touches the count but not the label, which
 * catches up at the next tick.
 */
#include "timers/CountdownText.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Zandor {

bool countSecond(zq::Engine& e, int minutes, int& curTime, int& leftSec, zq::Ref<zq::Text>& label,
                 const std::function<void()>& timeUp, const std::string& endText)
{
    // With minutes 2 and curTime 54, this gives curTime 55, leftSec 65 and "1:05".
    curTime = addSeconds(curTime, 1);
    leftSec = secondsLeft(minutes, curTime);
    label->setText(countdownText(leftSec));
    if (leftSec > 0)
        return true;
    e.log().info("Time end");
    timeUp();
    label->setText(endText);
    return false;
}

std::string countdownText(int leftSec)
{
    int secs = leftSec % 60;
    std::string s = std::to_string(std::abs(secs));
    if (s.size() < 2)
        s.insert(0, "0");
    // The sign is put back by hand because abs dropped it before the padding: -5 gives "0:-05".
    return std::to_string(leftSec / 60) + ":" + (secs < 0 ? "-" : "") + s;
}

namespace {

int clamped(std::int64_t v)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int secondsLeft(int minutes, int curTime)
{
    return clamped(std::int64_t{minutes} * 60 - curTime);
}

int addSeconds(int count, std::int64_t seconds)
{
    // Both fit in 33 bits, so their sum cannot overflow 64.
    return clamped(std::int64_t{count} +
                   std::clamp<std::int64_t>(seconds, -(std::int64_t{1} << 32), std::int64_t{1} << 32));
}

std::string countFocusChange(bool focus, double realtimeSinceStartup, int& pauseTime, int& unpauseTime,
                             int& curTime)
{
    // Truncated toward zero, as the cast does, but held within the range the cast is defined for.
    const double top = static_cast<double>(std::numeric_limits<int>::max());
    // clamp would let a NaN through, and casting one to int is undefined, so it counts as 0.
    const int t =
        static_cast<int>(std::isnan(realtimeSinceStartup) ? 0.0 : std::clamp(realtimeSinceStartup, 0.0, top));
    if (focus) {
        unpauseTime = t;
        // Lost at 40.9 and regained at 65.2, the recorded seconds are 40 and 65, so 25 are added.
        curTime = addSeconds(curTime, std::int64_t{t} - pauseTime);
        return "unfocus " + std::to_string(unpauseTime);
    }
    pauseTime = t;
    return "focus " + std::to_string(pauseTime);
}

} // namespace Zandor
