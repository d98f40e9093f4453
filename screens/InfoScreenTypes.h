#pragma once

namespace zq {
class Registry;
}

// The info screen sequence: the screen record and its controller.
void registerInfoScreenTypes(zq::Registry& r);
