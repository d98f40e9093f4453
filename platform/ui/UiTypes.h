#pragma once

namespace zq {

class Registry;

// The UI toolkit's component types (and the engine's Collider, which the input layer serves).
void registerUiTypes(Registry& r);

} // namespace zq
