#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zq {

// What a tween calls back, kept apart from its entry so the per-frame data stay small.
struct TweenCallbacks
{
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

// The table behind tween handles: a handle names a slot and the generation it had when the tween
// was made. The slot knows where the entry lives now, so pools may move entries when they compact;
// a slot that is released bumps its generation, so old handles read as ended.
class TweenSlots
{
public:
    struct Slot
    {
        uint32_t generation = 1; // 0 never names a live tween: default handles stay empty
        uint32_t dense = 0;      // index of the entry in its pool
        uint16_t pool = 0;
        bool used = false;
        float delay = 0; // kept here, not in the entry: only setDelay needs it
        std::shared_ptr<TweenCallbacks> callbacks;
    };

    uint32_t allocate(uint16_t pool, uint32_t dense);
    void release(uint32_t slot);
    bool valid(uint32_t slot, uint32_t generation) const
    {
        return slot < slots_.size() && slots_[slot].used && slots_[slot].generation == generation;
    }
    Slot& operator[](uint32_t slot) { return slots_[slot]; }
    const Slot& operator[](uint32_t slot) const { return slots_[slot]; }
    void moved(uint32_t slot, uint32_t dense) { slots_[slot].dense = dense; }
    size_t used() const { return used_; }

private:
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t used_ = 0;
};

} // namespace zq
