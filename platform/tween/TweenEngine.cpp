/*
 * Runs tweens over engine time: maker methods build a target, hand it to add() with a duration,
 * and get back a handle that names a slot and its generation. Each frame tweenPhase() turns clock
 * readings into time steps, and advance() walks the pools first and runs the collected callbacks
 * second. Kills only mark an entry and release its slot; the pool drops marked entries at the end
 * of its own walk. The slot table ties handles, pools and callbacks together, so an index into a
 * pool must be looked up again after anything that may run game code.
 */
#include "platform/tween/TweenEngine.h"

#include "platform/scene/Transform.h"
#include "platform/tween/TransformTargets.h"
#include "platform/tween/UiTargets.h"

#include <cmath>

namespace zq {

// Both clocks are read here so that the first tweenPhase() measures from the moment of
// installation and not from the engine's start.
TweenEngine::TweenEngine(Engine& engine)
    : engine_(engine), lastGameTime_(engine.time()), lastRealTime_(engine.realtimeSinceStartup())
{
}

TweenEngine::~TweenEngine() = default;

void TweenEngine::tweenPhase(Engine& e)
{
    double game = e.time(), real = e.realtimeSinceStartup();
    double dtGame = game - lastGameTime_, dtReal = real - lastRealTime_;
    lastGameTime_ = game;
    lastRealTime_ = real;
    advance(dtGame, dtReal);
}

// add() starts a tween's elapsed time at minus this value. Example: last advance at 10.00, tween
// made at 10.25, next advance at 10.50: it starts at -0.25, receives 0.50 and stands at 0.25, its
// true age.
double TweenEngine::pendingTime(bool realTime) const
{
    if (advancing_)
        return 0; // tweens made by callbacks of this advance: the clocks were read already
    return realTime ? engine_.realtimeSinceStartup() - lastRealTime_ : engine_.time() - lastGameTime_;
}

void TweenEngine::advance(double dtGame, double dtReal)
{
    // A setter or callback that calls advance() again is ignored; a nested walk would compact
    // pools the outer loop is still indexing and reuse its event list.
    if (advancing_)
        return;
    advancing_ = true;
    // Narrower than advancing_: it covers the pool walk alone, and add() reads it to decide
    // whether a new tween must be held.
    walking_ = true;
    events_.clear();
    TweenFrame frame{slots_, engine_.random(), events_};
    // By index: a setter called by a tween may make the first tween of a new kind.
    for (size_t p = 0; p < pools_.size(); ++p)
        pools_[p]->advance(dtGame, dtReal, frame);
    // Cleared before the callbacks run, so tweens they make are not held: no pool will be walked
    // again before the next advance.
    walking_ = false;
    // Tweens made by setters during the walk sat it out; from the next frame on they run.
    for (auto [slot, gen] : held_)
        if (TweenClock* c = clockOf(slot, gen))
            c->flags &= ~TweenClock::kHeld;
    held_.clear();

    // Callbacks may make and kill tweens; the pools are not being walked any more.
    auto events = std::move(events_);
    for (auto& ev : events) {
        // An ended tween's slot is already released, so the event itself owns the callbacks. They
        // run even if an earlier callback of this frame tries to kill that tween, and onUpdate
        // comes once more before onComplete.
        if (ev.ended) {
            if (ev.ended->onUpdate)
                runCallback("tween onUpdate", ev.ended->onUpdate);
            if (ev.ended->onComplete)
                runCallback("tween onComplete", ev.ended->onComplete);
        } else if (slots_.valid(ev.slot, ev.generation)) {
            // Held by a copy of the pointer: the callback may kill its own tween.
            std::shared_ptr<TweenCallbacks> cb = slots_[ev.slot].callbacks;
            if (cb && cb->onUpdate)
                runCallback("tween onUpdate", cb->onUpdate);
        }
    }
    events.clear();
    // Hands the buffer back so that its capacity serves the next frame.
    events_ = std::move(events);
    advancing_ = false;
}

void TweenEngine::runCallback(const char* what, const std::function<void()>& f)
{
    engine_.dispatch(what, nullptr, f);
}

// Null for an ended tween and also for one whose target has died but whose entry has not been
// dropped yet. The pointer is short-lived: adding to the pool or compacting it can move the clock.
TweenClock* TweenEngine::clockOf(uint32_t slot, uint32_t generation)
{
    if (!slots_.valid(slot, generation))
        return nullptr;
    const TweenSlots::Slot& s = slots_[slot];
    TweenPoolBase& p = *pools_[s.pool];
    return p.targetAlive(s.dense) ? &p.clock(s.dense) : nullptr;
}

const TweenClock* TweenEngine::clockOf(uint32_t slot, uint32_t generation) const
{
    return const_cast<TweenEngine*>(this)->clockOf(slot, generation);
}

// Callbacks are allocated on first request; a tween without them keeps a null pointer, which lets
// its pool end it without recording an event. The slot is not checked here, so it must be valid.
TweenCallbacks& TweenEngine::callbacksOf(uint32_t slot)
{
    auto& cb = slots_[slot].callbacks;
    if (!cb)
        cb = std::make_shared<TweenCallbacks>();
    return *cb;
}

void TweenEngine::kill(uint32_t slot, uint32_t generation, bool complete)
{
    if (!slots_.valid(slot, generation))
        return;
    TweenSlots::Slot& s = slots_[slot];
    // This reference survives the making of new pools, since pools_ owns each pool through a
    // pointer and only the pointers move.
    TweenPoolBase& p = *pools_[s.pool];
    uint32_t dense = s.dense;
    std::shared_ptr<TweenCallbacks> cb;
    bool alive = p.targetAlive(dense);
    if (complete && alive) {
        // May run a setter that makes tweens and so grows the slot table; s must not be used after
        // this call, which is why the slot is indexed afresh below.
        p.finish(dense, engine_.random());
        cb = std::move(slots_[slot].callbacks);
    }
    // finish() may have run a setter that killed this tween already.
    if (slots_.valid(slot, generation)) {
        // Marked, not erased: the kill may come from inside this pool's walk, where shifting
        // entries would upset the loop's indices.
        pools_[slots_[slot].pool]->clock(slots_[slot].dense).flags |= TweenClock::kRemoved;
        // A nonzero count is what makes the pool compact after its next walk.
        pools_[slots_[slot].pool]->noteRemoved();
        slots_.release(slot);
    }
    // Runs last, when the handle already reads as ended, so the callback can kill or replace the
    // tween freely. onUpdate is not called on this path.
    if (cb && cb->onComplete)
        runCallback("tween onComplete", cb->onComplete);
}

void TweenEngine::killAll(bool complete)
{
    // From a list made first: completing runs callbacks, which may make new tweens to be left alone.
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (auto& pool : pools_)
        for (size_t i = 0; i < pool->size(); ++i) {
            const TweenClock& c = pool->clock(static_cast<uint32_t>(i));
            if (!c.has(TweenClock::kRemoved))
                found.emplace_back(c.slot, slots_[c.slot].generation);
        }
    // A tween that an earlier completion callback has killed fails the generation check in kill()
    // and is skipped.
    for (auto [slot, gen] : found)
        kill(slot, gen, complete);
}

// Ownership is matched by the identity of the life token. The result counts the tweens found
// before any is ended: with three found, it is 3 even if the first one's onComplete kills the
// other two.
int TweenEngine::killTweensOf(const Object& target, bool complete)
{
    const LifeToken* token = target.lifeToken().get();
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (auto& pool : pools_)
        for (size_t i = 0; i < pool->size(); ++i) {
            const TweenClock& c = pool->clock(static_cast<uint32_t>(i));
            if (!c.has(TweenClock::kRemoved) && pool->owner(static_cast<uint32_t>(i)) == token)
                found.emplace_back(c.slot, slots_[c.slot].generation);
        }
    for (auto [slot, gen] : found)
        kill(slot, gen, complete);
    return static_cast<int>(found.size());
}

bool TweenEngine::isTweening(const Object& target) const
{
    const LifeToken* token = target.lifeToken().get();
    for (const auto& pool : pools_)
        for (size_t i = 0; i < pool->size(); ++i)
            if (!pool->clock(static_cast<uint32_t>(i)).has(TweenClock::kRemoved) &&
                pool->owner(static_cast<uint32_t>(i)) == token)
                return true;
    return false;
}

// --- makers ---

Tween TweenEngine::tweenFloat(const Object& owner, float* field, float to, float duration)
{
    FloatFieldTarget t;
    t.token = owner.lifeToken();
    // Only a raw pointer is kept, so the field must live at least as long as the owner whose token
    // is watched.
    t.field = field;
    t.to = to;
    return add(std::move(t), duration);
}

namespace {
template <class Target> Target onTransform(Transform& tr)
{
    Target t;
    t.token = tr.lifeToken();
    t.transform = &tr;
    return t;
}

// A move of one value of a Transform (position, scale, rotation) to a target value.
template <class Target, class V> Target onTransform(Transform& tr, V to)
{
    Target t = onTransform<Target>(tr);
    t.to = to;
    return t;
}
} // namespace

Tween TweenEngine::moveLocal(Transform& tr, Vec3 to, float duration)
{
    return add(onTransform<TransformVec3Target<TransformValue::LocalPosition>>(tr, to), duration);
}

Tween TweenEngine::moveWorld(Transform& tr, Vec3 to, float duration)
{
    return add(onTransform<TransformVec3Target<TransformValue::WorldPosition>>(tr, to), duration);
}

Tween TweenEngine::scaleLocal(Transform& tr, Vec3 to, float duration)
{
    return add(onTransform<TransformVec3Target<TransformValue::LocalScale>>(tr, to), duration);
}

Tween TweenEngine::rotateLocal(Transform& tr, Quat to, float duration)
{
    return add(onTransform<TransformRotationTarget<false>>(tr, to.normalized()), duration);
}

// Euler angles become a quaternion, so whole turns are lost: from 0, a target of 270 degrees about
// one axis turns 90 degrees backwards, and 360 does not turn at all.
Tween TweenEngine::rotateLocal(Transform& tr, Vec3 eulerDegrees, float duration)
{
    return rotateLocal(tr, Quat::euler(eulerDegrees), duration);
}

Tween TweenEngine::rotateWorld(Transform& tr, Quat to, float duration)
{
    return add(onTransform<TransformRotationTarget<true>>(tr, to.normalized()), duration);
}

Tween TweenEngine::rotateWorld(Transform& tr, Vec3 eulerDegrees, float duration)
{
    return rotateWorld(tr, Quat::euler(eulerDegrees), duration);
}

Tween TweenEngine::punchScale(Transform& tr, Vec3 punch, float duration, int vibrato, float elasticity)
{
    auto t = onTransform<PunchScaleTarget>(tr);
    t.punch = punch;
    t.vibrato = vibrato;
    t.elasticity = elasticity;
    return add(std::move(t), duration);
}

template <AnchoredAxis A> static AnchoredPositionTarget<A> onRect(RectTransform& r, Vec2 to)
{
    AnchoredPositionTarget<A> t;
    t.token = r.lifeToken();
    t.rect = &r;
    t.to = to;
    return t;
}

Tween TweenEngine::moveAnchored(RectTransform& r, Vec2 to, float duration)
{
    return add(onRect<AnchoredAxis::Both>(r, to), duration);
}

Tween TweenEngine::moveAnchoredX(RectTransform& r, float to, float duration)
{
    // The 0 is a filler that is never written: the target re-reads the position each frame and
    // replaces x alone, so an X and a Y tween can run on one rectangle together.
    return add(onRect<AnchoredAxis::X>(r, {to, 0}), duration);
}

Tween TweenEngine::moveAnchoredY(RectTransform& r, float to, float duration)
{
    return add(onRect<AnchoredAxis::Y>(r, {0, to}), duration);
}

Tween TweenEngine::shakeAnchored(RectTransform& r, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut)
{
    ShakeAnchoredTarget t;
    t.token = r.lifeToken();
    t.rect = &r;
    // The number of turns is fixed for the whole shake, with vibrato below 1 counted as 1.
    // Example: 0.5 s at 10 a second gives 5 turns; 0.25 s gives 2.5, rounded away from zero to 3.
    double turns = std::llround(static_cast<double>(std::max(0.0f, duration)) * std::max(1, vibrato));
    t.path = ShakePath(strength, randomness, static_cast<int64_t>(turns));
    t.fadeOut = fadeOut;
    return add(std::move(t), duration).setSnapping(snapping);
}

Tween TweenEngine::color(Graphic& g, Color to, float duration)
{
    GraphicColorTarget t;
    t.token = g.lifeToken();
    t.graphic = &g;
    t.to = to;
    return add(std::move(t), duration);
}

Tween TweenEngine::fade(Graphic& g, float alpha, float duration)
{
    GraphicColorTarget t;
    t.token = g.lifeToken();
    t.graphic = &g;
    // The other channels of the end colour do not matter, because alphaOnly makes the target write
    // the opacity alone.
    t.to.a = alpha;
    t.alphaOnly = true;
    return add(std::move(t), duration);
}

// There is no start colour to blend from: the first applied step puts the graphic straight onto
// the gradient, whatever colour it had.
Tween TweenEngine::gradient(Graphic& g, const Gradient& gradient, float duration)
{
    GraphicGradientTarget t;
    t.token = g.lifeToken();
    t.graphic = &g;
    t.gradient = gradient;
    return add(std::move(t), duration);
}

TweenEngine& installTweens(Engine& engine)
{
    // Looking for an existing service first keeps repeated calls from creating a second engine
    // with its own slots, which handles of the first would not match.
    if (TweenEngine* t = engine.findService<TweenEngine>())
        return *t;
    return engine.installService(std::make_shared<TweenEngine>(engine));
}

TweenEngine& TweenEngine::of(Engine& engine)
{
    return installTweens(engine);
}

} // namespace zq
