#pragma once

#include <string>

namespace Zandor {

// "m:ss" for a count of seconds left: minutes without leading zeros, seconds with two digits
// (125 -> "2:05", 3725 -> "62:05"). Both parts truncate toward zero, so a negative count reads
// like "0:-01"; the timers replace that text at once.
std::string countdownText(int leftSec);

} // namespace Zandor
