#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "quest/QuestParts.h"

namespace zq {
class Text;
template <class T> class TypeInfo;
} // namespace zq

namespace Zandor {

// The whole quest's countdown, placed in the scene on the object with its label. Counts like the
// step countdown, without the flash, and ends the game at zero. The flow controller sets the
// time; the info screens and the resume write curTime.
class totalTimer : public zq::Component, public QuestCountdown
{
public:
    int QuestTimeAvailible = 0; // minutes
    zq::Ref<zq::Text> tTimer;
    int curTime = 0; // seconds counted: ticks plus time out of focus

    void start() override;
    void onApplicationFocus(bool focus) override;

    zq::Routine StartCounter();

    void setMinutesAvailable(int minutes) override { QuestTimeAvailible = minutes; }
    int secondsCounted() const override { return curTime; }
    void setSecondsCounted(int seconds) override { curTime = seconds; }
    void showLabel(bool on) override;

    static void describe(zq::TypeInfo<totalTimer>& t);

private:
    int leftSec = 0;
    int pauseTime = 0;
    int unpauseTime = 0;
};

} // namespace Zandor
