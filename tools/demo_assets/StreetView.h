#pragma once

#include "platform/assets/Texture.h"

namespace demo_assets {

// What the desktop window's simulated camera sees, 540x960 (portrait, half the phone's screen):
// a street of old town houses under an evening sky, a pavement and the road in front.
zq::Texture makeStreetView();

} // namespace demo_assets
