#pragma once

#include "platform/core/Clock.h"

#include <emscripten.h>

namespace zq {

// The page's clock: real time from performance.now(). While the page is hidden no frames run; the
// gap is handed to the engine as time away (Engine::returnFromBackground), so skipGap() keeps it
// out of the next frame's delta, where it would count as game time.
class BrowserClock : public Clock
{
public:
    double nextFrameRealDelta() override
    {
        const double now = emscripten_get_now() / 1000.0;
        const double d = started_ ? now - last_ : 0.0;
        started_ = true;
        last_ = now;
        return d < 0 ? 0 : d;
    }
    void skipGap() { last_ = emscripten_get_now() / 1000.0; }

private:
    bool started_ = false;
    double last_ = 0;
};

} // namespace zq
