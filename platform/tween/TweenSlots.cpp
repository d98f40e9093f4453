/*
 * Reuses the most recently released slot first and grows the table only when none is free.
 */
#include "platform/tween/TweenSlots.h"

namespace zq {

uint32_t TweenSlots::allocate(uint16_t pool, uint32_t dense)
{
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[i];
    s.used = true;
    s.pool = pool;
    s.dense = dense;
    s.delay = 0;
    ++used_;
    return i;
}

void TweenSlots::release(uint32_t slot)
{
    Slot& s = slots_[slot];
    if (!s.used)
        return;
    s.used = false;
    s.callbacks.reset();
    // On wrap-around 0xFFFFFFFF steps to 1, not 0, so an empty handle still matches no slot.
    if (++s.generation == 0)
        s.generation = 1;
    free_.push_back(slot);
    --used_;
}

} // namespace zq
