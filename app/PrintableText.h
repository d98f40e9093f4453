#pragma once

#include <string>
#include <string_view>

namespace zq::app {

// Text as one line that is safe to print to a terminal: well-formed UTF-8 stays as it is; a line
// break, a tab or another control byte, and a byte that is not part of well-formed UTF-8, show
// escaped (\n, \r, \t, \xNN), so that a value read from a file can neither split the line nor
// send the terminal a control.
std::string printableLine(std::string_view text);

} // namespace zq::app
