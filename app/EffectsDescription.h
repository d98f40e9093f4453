#pragma once

#include <string>

namespace zq {
class Engine;
}

namespace zq::app {

// For `look`: whether the sound is on (the sound toggles and the mixer's snapshot), and the
// feedback effects playing now, one a line. Empty lines are left out.
std::string describeSoundAndEffects(Engine& engine);

} // namespace zq::app
