#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"

namespace zq {
class Text;
template <class T> class TypeInfo;
} // namespace zq

namespace Zandor {

// The countdown of one timed step, added by the step itself. Shows the time left in the shared
// "questTimer" label, flashes and punches it with the alarm at whole minutes, counts time spent
// out of focus against the step, and times the step out at zero.
class LeftTimer : public zq::Component
{
public:
    int QuestTimeAvailible = 0; // minutes; set by the step right after adding the component
    zq::Ref<zq::Text> tTimer;
    int curTime = 0; // seconds counted: ticks plus time out of focus
    int leftSec = 0; // 0 until the first tick

    static constexpr zq::Color kFlashColor{1, 235.0f / 255, 4.0f / 255, 1};

    void start() override;
    void update() override;
    void onApplicationFocus(bool focus) override;

    // One tick; each run starts the next one by name, so the small frame delays add up.
    zq::Routine StartCounter();
    void Punching();

    static void describe(zq::TypeInfo<LeftTimer>& t);

private:
    int pauseTime = 0;
    int unpauseTime = 0;
    zq::Color defColor;
    bool punching = false;
};

} // namespace Zandor
