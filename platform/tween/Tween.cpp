/*
 * Turns calls on a tween handle into changes of the tween's clock or callbacks inside the engine.
 * The entry is looked up again by slot and generation on each call, so a default-made handle, or
 * one whose tween has ended, gives a no-op or a zero result. Setters change the entry in place,
 * also while the tween runs.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenEngine.h"

#include <algorithm>

namespace zq {

TweenClock* Tween::clock() const
{
    return engine_ ? engine_->clockOf(slot_, generation_) : nullptr;
}

// A new delay replaces the earlier one: only the difference comes off elapsed, so time already
// waited still counts. With delay 1 and elapsed -0.4, setDelay(3) gives -2.4.
Tween& Tween::setDelay(float seconds)
{
    TweenClock* c = clock();
    if (c && !c->has(TweenClock::kStarted) && c->leg == 0) {
        seconds = std::max(0.0f, seconds);
        float& delay = engine_->slots_[slot_].delay;
        c->elapsed -= static_cast<double>(seconds) - static_cast<double>(delay);
        delay = seconds;
    }
    return *this;
}

Tween& Tween::setEase(Ease e)
{
    if (TweenClock* c = clock())
        c->ease = e;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopKind kind)
{
    if (TweenClock* c = clock()) {
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopKind = kind;
    }
    return *this;
}

Tween& Tween::setRealTime(bool realTime)
{
    // With 0.02 s pending on the game clock and 0.05 s on the real one, a fresh tween goes from
    // elapsed -0.02 to -0.05.
    TweenClock* c = clock();
    if (!c || c->has(TweenClock::kRealTime) == realTime)
        return *this;
    // A tween made this frame has been held back by the time its clock already moved; switch that
    // allowance over to the other clock.
    if (c->has(TweenClock::kFresh))
        c->elapsed += engine_->pendingTime(!realTime) - engine_->pendingTime(realTime);
    c->flags = realTime ? (c->flags | TweenClock::kRealTime) : (c->flags & ~TweenClock::kRealTime);
    return *this;
}

Tween& Tween::setSnapping(bool snapping)
{
    if (TweenClock* c = clock())
        c->flags = snapping ? (c->flags | TweenClock::kSnapping) : (c->flags & ~TweenClock::kSnapping);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> f)
{
    if (clock())
        engine_->callbacksOf(slot_).onComplete = std::move(f);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> f)
{
    if (TweenClock* c = clock()) {
        // Tests f before the next line moves it away; an empty function clears the flag.
        c->flags = f ? (c->flags | TweenClock::kHasUpdate) : (c->flags & ~TweenClock::kHasUpdate);
        engine_->callbacksOf(slot_).onUpdate = std::move(f);
    }
    return *this;
}

// Does not ask clock(), which is null once the target is destroyed: the engine can still release
// that tween's slot.
void Tween::kill(bool complete)
{
    if (engine_)
        engine_->kill(slot_, generation_, complete);
}

void Tween::pause()
{
    if (TweenClock* c = clock())
        c->flags |= TweenClock::kPaused;
}

void Tween::play()
{
    if (TweenClock* c = clock())
        c->flags &= ~TweenClock::kPaused;
}

bool Tween::isActive() const
{
    return clock() != nullptr;
}

bool Tween::isPlaying() const
{
    const TweenClock* c = clock();
    return c && !c->has(TweenClock::kPaused);
}

int Tween::completedLoops() const
{
    const TweenClock* c = clock();
    return c ? c->leg : 0;
}

float Tween::duration() const
{
    const TweenClock* c = clock();
    return c ? c->duration : 0.0f;
}

} // namespace zq
