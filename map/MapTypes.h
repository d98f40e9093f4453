#pragma once

namespace zq {
class Registry;
}

// The map screen's components, records and enumerations.
void registerMapTypes(zq::Registry& r);
