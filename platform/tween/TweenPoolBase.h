#pragma once

#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenClock.h"
#include "platform/tween/TweenSlots.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zq {

// What one advance of every pool collects: callbacks to run once no pool is being walked.
struct TweenFrame
{
    struct Event
    {
        uint32_t slot;
        uint32_t generation;
        // Set when the tween ended this frame: its callbacks, taken over from the released slot.
        std::shared_ptr<TweenCallbacks> ended;
    };

    TweenSlots& slots;
    Random& random;
    std::vector<Event>& events;
};

// The tweens of one kind of target, stored contiguously (see TweenPool).
class TweenPoolBase
{
public:
    virtual ~TweenPoolBase() = default;

    // Advances every entry by the frame's game or real time and applies the values.
    virtual void advance(double dtGame, double dtReal, TweenFrame& frame) = 0;
    virtual TweenClock& clock(uint32_t dense) = 0;
    virtual bool targetAlive(uint32_t dense) const = 0;
    virtual const LifeToken* owner(uint32_t dense) const = 0;
    // Puts the target on the tween's end value now (a kill that completes); the target must be alive.
    virtual void finish(uint32_t dense, Random& random) = 0;
    virtual size_t size() const = 0;
    // Removes the entries marked removed and tells the slots where the others went.
    virtual void compact(TweenSlots& slots) = 0;

    // An entry was marked removed (its slot is already released).
    void noteRemoved() { ++removed_; }

protected:
    size_t removed_ = 0;
};

} // namespace zq
