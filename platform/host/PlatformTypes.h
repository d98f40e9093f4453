#pragma once

namespace zq {

class Registry;

// The types of the platform layers the host installs on top of the engine's own (which the
// Engine registers itself): AR, the scene's sound, light, particle and renderer components,
// colour gradients, and UI. Each layer keeps its list beside its code; this calls them in order.
void registerPlatformTypes(Registry& r);

} // namespace zq
