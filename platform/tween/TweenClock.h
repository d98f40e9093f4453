#pragma once

#include "platform/tween/Ease.h"

#include <cmath>
#include <cstdint>

namespace zq {

// How a tween with more than one loop repeats: from the start again, back and forth (every second
// leg runs backwards), or each loop carrying on from where the last one ended.
enum class LoopKind : uint8_t
{
    Restart,
    Yoyo,
    Incremental
};

// Where a tween stands after its clock has advanced.
struct TweenStep
{
    double fraction = 0; // time fraction of the current leg, 0..1, already turned round on a backward leg
    int64_t cycles = 0;  // whole loops behind it, for incremental loops (0 otherwise)
    bool done = false;   // the tween has just ended; fraction is that of its last leg's end
};

// The time part of a tween: delay, duration, loops. Advancing hands time left over at the end of a
// loop on to the next one, so a frame that crosses a loop boundary loses nothing, and a long frame
// (a return from the background) may cross many loops at once.
struct TweenClock
{
    // Tween flags.
    static constexpr uint16_t kRealTime = 1; // advances with real time, not game time
    static constexpr uint16_t kPaused = 2;
    static constexpr uint16_t kSnapping = 4; // values are rounded to whole numbers
    static constexpr uint16_t kStarted = 8;  // the delay is over and the start value was taken
    static constexpr uint16_t kRemoved = 16; // ended or killed; the entry goes at the next compaction
    static constexpr uint16_t kHasUpdate = 32;
    static constexpr uint16_t kFresh = 64; // made since the last advance
    static constexpr uint16_t kHeld = 128; // made by game code called during an advance: waits for the next

    double elapsed = 0;    // seconds into the current leg; negative while the delay runs
    float duration = 0;    // of one leg
    float invDuration = 0; // 1 / duration (0 for a tween of no length): a multiply per frame, not a divide
    int32_t loops = 1;     // legs in all; -1 for no end
    int32_t leg = 0;       // legs completed
    uint32_t slot = 0;     // the handle slot this entry answers to
    Ease ease = kDefaultEase;
    LoopKind loopKind = LoopKind::Restart;
    uint16_t flags = 0;

    bool has(uint16_t f) const { return (flags & f) != 0; }

    // Adds dt. False while the delay still runs; otherwise fills the step to apply.
    bool advance(double dt, TweenStep& out)
    {
        elapsed += dt;
        if (elapsed < 0)
            return false;
        if (elapsed >= duration) {
            if (!(duration > 0)) {
                // A leg of no length cannot repeat: the tween ends at once, loops or not.
                out = finalStep();
                return true;
            }
            double k = std::floor(elapsed / static_cast<double>(duration));
            if (loops >= 0 && static_cast<double>(leg) + k >= static_cast<double>(loops)) {
                out = finalStep();
                return true;
            }
            // Endless loops wrap their count long before it could overflow; only its parity (for
            // back-and-forth legs) and incremental offsets use it.
            leg = static_cast<int32_t>((static_cast<int64_t>(leg) + static_cast<int64_t>(k)) & 0x3fffffff);
            elapsed -= k * static_cast<double>(duration);
        }
        out = midStep();
        return true;
    }

    // The step inside the current leg (elapsed is in [0, duration)).
    [[gnu::always_inline]] TweenStep midStep() const
    {
        TweenStep s;
        double f = elapsed * static_cast<double>(invDuration);
        bool backward = loopKind == LoopKind::Yoyo && (leg & 1) != 0;
        s.fraction = backward ? 1.0 - f : f;
        s.cycles = loopKind == LoopKind::Incremental ? leg : 0;
        s.done = false;
        return s;
    }

    // The step that ends the tween: the end of its last leg (for an endless tween, of the current one).
    TweenStep finalStep()
    {
        int32_t last = loops < 0 ? leg : (loops > 0 ? loops - 1 : 0);
        TweenStep s;
        s.fraction = loopKind == LoopKind::Yoyo && (last & 1) != 0 ? 0.0 : 1.0;
        s.cycles = loopKind == LoopKind::Incremental ? last : 0;
        s.done = true;
        leg = last + 1;
        elapsed = duration;
        return s;
    }
};

} // namespace zq
