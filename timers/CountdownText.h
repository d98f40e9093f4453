#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zq {
class Engine;
class Text;
} // namespace zq

namespace Zandor {

// One second of a quest countdown's StartCounter routine, after its wait: counts the second into
// curTime and shows the time left (into leftSec) on the label. When none is left it logs
// "Time end", calls timeUp, shows endText and returns false: the countdown ends. True while time
// is left, and the routine starts itself again.
bool countSecond(zq::Engine& e, int minutes, int& curTime, int& leftSec, zq::Ref<zq::Text>& label,
                 const std::function<void()>& timeUp, const std::string& endText);

// "m:ss" for a count of seconds left: minutes without leading zeros, seconds with two digits
// (125 -> "2:05", 3725 -> "62:05"). Both parts truncate toward zero, so a negative count reads
// like "0:-01"; the timers replace that text at once.
std::string countdownText(int leftSec);

// Seconds left of a limit in minutes, the count taken off: minutes x 60 - curTime. Worked out in
// 64 bits, since any 32-bit limit or count is allowed, and clamped to the 32-bit range of the
// countdowns' fields.
int secondsLeft(int minutes, int curTime);
// count + seconds, held at the ends of the 32-bit range instead of wrapping round.
int addSeconds(int count, std::int64_t seconds);

// One change of focus, as both quest countdowns count it: the whole second of real time is
// recorded, a regain adds the time since the last loss to curTime, and the message-log line is
// returned ("focus N" when focus is lost, "unfocus N" when it comes back). A real time past the
// 32-bit range of seconds is held at its top, and so is the count.
std::string countFocusChange(bool focus, double realtimeSinceStartup, int& pauseTime, int& unpauseTime,
                             int& curTime);

} // namespace Zandor
