#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/services/WallClock.h"

#include <string>

namespace zq {
class Image;
class Text;
template <class T> class TypeInfo;
} // namespace zq

// A general countdown widget for the UI: minutes, seconds and hundredths counted down per frame,
// shown as "mm:ss", with an event when it reaches 00:00. A pause is made up for on resume from
// the local wall clock. Its operations and event are wired in the scene.
class TimerScript : public zq::Component
{
public:
    int Minutes = 0;
    int Seconds = 0;
    int Miliseconds = 0; // hundredths of a second
    zq::Event timeElapsed;
    zq::Ref<zq::Text> text_Timer;
    zq::Ref<zq::Image> image_Timer;
    zq::Color textStartColor;
    zq::Color imageStartColor;
    bool isCounting = false;

    // Stores the configured time; the label still shows the running count.
    void SetTime(int minutes, int seconds, int miliseconds);
    void SetActive(bool state);
    void TimerStart();
    void TimerStop();

    void update() override;
    void onApplicationPause(bool paused) override;

    // "05:07", "12:30", "00:00".
    static std::string timerText(int minutes, int seconds);

    static void describe(zq::TypeInfo<TimerScript>& t);

private:
    void redraw();

    int currentMinutes = 0;
    int currentSeconds = 0;
    float currentMiliseconds = 0; // counts down from 100 within the current second
    zq::LocalDateTime pausedTime{};
};
