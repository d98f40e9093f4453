#pragma once

namespace zq {
class Registry;
}

// The countdowns: the step's, the whole quest's and the UI widget.
void registerTimerTypes(zq::Registry& r);
