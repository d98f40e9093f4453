/*
 * Keeps two sets of values: the configured Minutes, Seconds and Miliseconds, and the running ones
 * that update counts down and redraw shows. TimerStart and TimerStop both copy the first set over
 * the second, so a time given to SetTime takes effect at the next of these calls. A pause is
 * charged to the running values on resume; if that empties them, the event comes from the next
 * update that is counting.
 */
#include "timers/TimerScript.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <chrono>

using namespace zq;

std::string TimerScript::timerText(int minutes, int seconds)
{
    return (minutes <= 9 ? "0" : "") + std::to_string(minutes) + (seconds <= 9 ? ":0" : ":") +
           std::to_string(seconds);
}

void TimerScript::redraw()
{
    text_Timer->setText(timerText(currentMinutes, currentSeconds));
}

void TimerScript::SetTime(int minutes, int seconds, int miliseconds)
{
    Minutes = minutes;
    Seconds = seconds;
    Miliseconds = miliseconds;
    redraw();
}

// The count is left alone: isCounting and the running values keep what they had when the widget is
// hidden or shown.
void TimerScript::SetActive(bool state)
{
    gameObject().setActive(state);
    if (state) {
        text_Timer->setColor(textStartColor);
        image_Timer->setColor(imageStartColor);
    } else {
        text_Timer->setColor({0, 0, 0, 0});
        image_Timer->setColor({0, 0, 0, 0});
    }
}

void TimerScript::TimerStart()
{
    currentMinutes = Minutes;
    currentSeconds = Seconds;
    currentMiliseconds = static_cast<float>(Miliseconds);
    isCounting = true;
}

// Resets the count rather than holding it. The label keeps its old text until something redraws
// it, since update returns early from here on.
void TimerScript::TimerStop()
{
    currentMinutes = Minutes;
    currentSeconds = Seconds;
    currentMiliseconds = static_cast<float>(Miliseconds);
    isCounting = false;
}

void TimerScript::update()
{
    if (!isCounting)
        return;
    // The hundredths of the current second are used up, so a second is borrowed: 1:00 becomes 0:59
    // with 100 hundredths. At 0:00 there is nothing to borrow, and neither part goes negative.
    if (currentMiliseconds <= 0) {
        if (currentSeconds > 0)
            --currentSeconds;
        else if (currentMinutes > 0) {
            --currentMinutes;
            currentSeconds = 59;
        }
        currentMiliseconds = 100;
    }
    currentMiliseconds -= static_cast<float>(100 * engine().deltaTime());
    // Tests minutes and seconds alone, so the event comes in the frame the count first reads 0:00,
    // without running down the hundredths just refilled. A count started at 0:00 ends on its first
    // update.
    if (currentMinutes == 0 && currentSeconds == 0) {
        currentMiliseconds = 0;
        timeElapsed.invoke();
        isCounting = false;
    }
    redraw();
}

void TimerScript::onApplicationPause(bool paused)
{
    WallClock& clock = WallClock::of(engine());
    if (paused) {
        pausedTime = clock.now();
        return;
    }
    // Whole days, then the hours, minutes and seconds components; all of one sign, truncated
    // toward zero, so a clock set back gives negative parts that make the count grow.
    long long away = std::chrono::duration_cast<std::chrono::seconds>(clock.now() - pausedTime).count();
    long long days = away / 86400;
    int hours = static_cast<int>(away / 3600 % 24);
    int minutes = static_cast<int>(away / 60 % 60);
    int seconds = static_cast<int>(away % 60);
    // An absence of an hour or more, or of more minutes than are left, empties the count.
    if (days > 0 || hours >= 1 || minutes > currentMinutes) {
        currentMinutes = 0;
        currentSeconds = 0;
        return;
    }
    currentMinutes -= minutes;
    currentSeconds -= seconds;
    // 5:10 less 2:30 is first 3 minutes and -20 seconds, then 2:40 after the borrow; 0:10 less
    // 0:30 has no minute to borrow from and stops at 0:00.
    if (currentSeconds < 0) {
        if (currentMinutes >= 1) {
            --currentMinutes;
            currentSeconds += 60;
        } else {
            currentMinutes = 0;
            currentSeconds = 0;
        }
    }
}

void TimerScript::describe(TypeInfo<TimerScript>& t)
{
    t.doc("A general countdown widget for the UI: minutes, seconds and hundredths counted down per frame, "
          "shown as \"mm:ss\", with an event when it reaches 00:00.");
    t.field("Minutes", &TimerScript::Minutes)
        .doc("Configured start minutes.")
        .field("Seconds", &TimerScript::Seconds)
        .doc("Configured start seconds.")
        .field("Miliseconds", &TimerScript::Miliseconds)
        .doc("Configured start fraction of a second, in hundredths (100 is one whole second).")
        .field("timeElapsed", &TimerScript::timeElapsed)
        .doc("Raised when the count reaches 00:00. Created empty with the component; its listeners are set "
             "in the scene.")
        .field("text_Timer", &TimerScript::text_Timer)
        .doc("Shows the count.")
        .field("image_Timer", &TimerScript::image_Timer)
        .doc("Decoration whose colour follows `SetActive`.")
        .field("textStartColor", &TimerScript::textStartColor)
        .doc("Colour given to the label when the widget is shown.")
        .field("imageStartColor", &TimerScript::imageStartColor)
        .doc("Colour given to the image when the widget is shown.")
        .field("isCounting", &TimerScript::isCounting)
        .doc("The count runs while this is true.")
        .method("SetActive", &TimerScript::SetActive)
        .method("TimerStart", &TimerScript::TimerStart)
        .method("TimerStop", &TimerScript::TimerStop);
}
