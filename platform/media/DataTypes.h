#pragma once

namespace zq {

class Registry;

// The scene's sound, light, particle and renderer components.
void registerDataTypes(Registry& r);

} // namespace zq
