#pragma once

#include <string>

namespace Zandor {

// "m:ss" for a count of seconds left: minutes without leading zeros, seconds with two digits
// (125 -> "2:05", 3725 -> "62:05"). Both parts truncate toward zero, so a negative count reads
// like "0:-01"; the timers replace that text at once.
std::string countdownText(int leftSec);

// One change of focus, as both quest countdowns count it: the whole second of real time is
// recorded, a regain adds the time since the last loss to curTime, and the message-log line is
// returned ("focus N" when focus is lost, "unfocus N" when it comes back).
std::string countFocusChange(bool focus, double realtimeSinceStartup, int& pauseTime, int& unpauseTime,
                             int& curTime);

} // namespace Zandor
