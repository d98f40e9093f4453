#pragma once

#include <string>

namespace zq::app {

// What changed on the screen between two readings of it (SceneDescription texts), a short line
// per change, for a person at the prompt who should not need to look again after each action:
//
//   + a line that is new (a panel that came up is given with what it holds, so its buttons and
//     their numbers can be used at once)
//   - a line that is gone (a panel that went is given by its heading alone)
//   ~ a line that is there still but reads differently now (a countdown, a renumbered button),
//     as it reads now
//
// Lines inside a panel that stays are given under that panel's heading. The message log is left
// out (its new lines are printed as they come). Empty when nothing changed.
std::string screenChanges(const std::string& before, const std::string& after);

} // namespace zq::app
