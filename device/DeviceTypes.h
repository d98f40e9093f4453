#pragma once

namespace zq {
class Registry;
}

// Torch, sound and orientation toggles, pose readout and rotation helpers, feedback effects.
void registerDeviceTypes(zq::Registry& r);
