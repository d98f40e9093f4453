#pragma once

namespace zq {
class Registry;
}

// The screens' and panels' components.
void registerScreenTypes(zq::Registry& r);
