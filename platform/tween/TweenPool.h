#pragma once

#include "platform/tween/TweenPoolBase.h"

#include <vector>

namespace zq {

// The tweens of one target type in one array: a clock and the target side by side, advanced in one
// loop with the target's code inlined. Entries that end are marked and dropped in a compaction pass
// after the loop; handles find entries through TweenSlots, so they survive the moves.
//
// Target code may call out to game code (a float setter): that code may make tweens (appended, not
// advanced before the next frame) or kill them (marked only), so the loop re-reads its entry by
// index after every call and never holds a reference across one.
template <class Target> class TweenPool final : public TweenPoolBase
{
public:
    struct Item
    {
        TweenClock clock;
        Target target;
    };

    uint32_t add(const TweenClock& c, Target t)
    {
        items_.push_back(Item{c, std::move(t)});
        return static_cast<uint32_t>(items_.size() - 1);
    }

    void advance(double dtGame, double dtReal, TweenFrame& fr) override
    {
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i) {
            // Targets live all over the heap; ask for the life token of an entry a few ahead, so
            // that its cache miss overlaps the work on this one.
            if (i + kPrefetchAhead < n)
                __builtin_prefetch(items_[i + kPrefetchAhead].target.token.get());
            Item& it = items_[i];
            const uint16_t f = it.clock.flags;
            // The common case first, with as few tests as possible: started, nothing special set,
            // and still inside the current leg. The entry is not touched after apply(), which may
            // call game code.
            if ((f & ~TweenClock::kRealTime) == TweenClock::kStarted && it.target.alive()) {
                double e = it.clock.elapsed + ((f & TweenClock::kRealTime) ? dtReal : dtGame);
                if (e < static_cast<double>(it.clock.duration)) {
                    it.clock.elapsed = e;
                    it.target.apply(it.clock.midStep(), it.clock, fr.random);
                    continue;
                }
            }
            advanceFully(i, dtGame, dtReal, fr);
        }
        if (removed_)
            compact(fr.slots);
    }

    TweenClock& clock(uint32_t dense) override { return items_[dense].clock; }
    bool targetAlive(uint32_t dense) const override { return items_[dense].target.alive(); }
    const LifeToken* owner(uint32_t dense) const override { return items_[dense].target.token.get(); }
    void finish(uint32_t dense, Random& random) override
    {
        if (!(items_[dense].clock.flags & TweenClock::kStarted)) {
            items_[dense].clock.flags |= TweenClock::kStarted;
            items_[dense].target.start(random);
        }
        TweenStep s = items_[dense].clock.finalStep();
        items_[dense].target.apply(s, items_[dense].clock, random);
    }
    size_t size() const override { return items_.size(); }

    void compact(TweenSlots& slots) override
    {
        size_t w = 0;
        for (size_t r = 0; r < items_.size(); ++r) {
            if (items_[r].clock.flags & TweenClock::kRemoved)
                continue;
            if (w != r) {
                items_[w] = std::move(items_[r]);
                slots.moved(items_[w].clock.slot, static_cast<uint32_t>(w));
            }
            ++w;
        }
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(w), items_.end());
        removed_ = 0;
    }

private:
    static constexpr size_t kPrefetchAhead = 8;

    // Every other case: removed, held, paused, in its delay, starting, crossing a loop or ending,
    // reporting updates, snapping.
    void advanceFully(size_t i, double dtGame, double dtReal, TweenFrame& fr)
    {
        Item* it = &items_[i];
        const uint16_t f = it->clock.flags;
        if (f & (TweenClock::kRemoved | TweenClock::kHeld))
            return;
        if (!it->target.alive()) {
            // The target is gone: the tween ends quietly, without its callbacks.
            drop(*it, fr.slots);
            return;
        }
        if (f & TweenClock::kPaused)
            return;
        it->clock.flags = f & ~TweenClock::kFresh;
        TweenStep s;
        if (!it->clock.advance((f & TweenClock::kRealTime) ? dtReal : dtGame, s))
            return;
        if (!(f & TweenClock::kStarted)) {
            it->clock.flags |= TweenClock::kStarted;
            it->target.start(fr.random);
            it = &items_[i];
            if (it->clock.flags & TweenClock::kRemoved)
                return;
        }
        it->target.apply(s, it->clock, fr.random);
        it = &items_[i];
        const uint16_t after = it->clock.flags;
        if (after & TweenClock::kRemoved)
            return;
        if (s.done)
            end(*it, fr);
        else if (after & TweenClock::kHasUpdate)
            fr.events.push_back({it->clock.slot, fr.slots[it->clock.slot].generation, nullptr});
    }

    void drop(Item& it, TweenSlots& slots)
    {
        it.clock.flags |= TweenClock::kRemoved;
        slots.release(it.clock.slot);
        ++removed_;
    }
    void end(Item& it, TweenFrame& fr)
    {
        auto& slot = fr.slots[it.clock.slot];
        if (slot.callbacks)
            fr.events.push_back({it.clock.slot, slot.generation, std::move(slot.callbacks)});
        drop(it, fr.slots);
    }

    std::vector<Item> items_;
};

} // namespace zq
