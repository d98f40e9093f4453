#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/TweenClock.h"

#include <cstdint>
#include <functional>

namespace zq {

class TweenEngine;

// A handle to a running tween. It stays valid while the tween's storage moves, and reads as ended
// (isActive false) once the tween has completed or been killed; calls on an ended handle do nothing.
// The setters return the handle, so a tween is set up in one expression:
//
//     tweens.moveLocal(t, {0, 2, 0}, 1).setDelay(3).setEase(Ease::OutBack).onComplete([this] { ... });
//
// Setup made right after creation (in the same frame) takes effect from the tween's first frame.
class Tween
{
public:
    Tween() = default;

    // Seconds before the tween starts (and takes its start value). Ignored once it has started.
    Tween& setDelay(float seconds);
    Tween& setEase(Ease e);
    // loops: legs in all, -1 for no end (0 counts as 1). Restart, back-and-forth (yoyo: every second
    // leg runs backwards), or incremental (each loop carries on from the last one's end).
    Tween& setLoops(int loops, LoopKind kind = LoopKind::Restart);
    // Advances with real time (going on while the game is paused or the app is away).
    Tween& setRealTime(bool realTime = true);
    // Rounds written values to whole numbers (pixels).
    Tween& setSnapping(bool snapping = true);
    // Called once when the tween completes, not when it is killed without completing, nor when
    // its target is destroyed.
    Tween& onComplete(std::function<void()> f);
    // Called every frame after the tween has written its value.
    Tween& onUpdate(std::function<void()> f);

    // Ends the tween now; with complete, puts the target on its end value and calls on-complete.
    void kill(bool complete = false);
    void pause();
    void play();

    bool isActive() const;
    // Active and not paused (it may still be in its delay).
    bool isPlaying() const;
    int completedLoops() const;
    float duration() const;

    friend bool operator==(const Tween& a, const Tween& b)
    {
        return a.engine_ == b.engine_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

private:
    friend class TweenEngine;
    Tween(TweenEngine* e, uint32_t slot, uint32_t generation)
        : engine_(e), slot_(slot), generation_(generation)
    {
    }
    TweenClock* clock() const;

    TweenEngine* engine_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace zq
