#pragma once

namespace zq {

class Registry;

// The AR layer's component and enumeration types.
void registerArTypes(Registry& r);

} // namespace zq
