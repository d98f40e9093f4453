#pragma once

#include "platform/scene/Engine.h"
#include "platform/core/Math.h"
#include "platform/tween/FloatTargets.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPool.h"
#include "platform/tween/TweenSlots.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zq {

class Gradient;
class Graphic;
class Object;
class RectTransform;
class Transform;

// The tween service: makes tweens and advances all of them in frame phase 6.
//
// A tween starts on the clock at the moment it is made: one made during a frame (in an update hook,
// a routine, another tween's callback) is first advanced on the next frame, so it has run exactly
// (now - made) seconds whenever it is looked at. The start value is taken when the delay is over.
// Game time is the default (it stops with the time scale and while the app is away); real time on
// request. A tween whose target object is destroyed ends quietly: no callback, no log line.
// Callbacks run after all tweens of the frame were advanced, through the engine's failure dispatcher.
//
// Install it with installTweens(engine); reach it with TweenEngine::of(engine), which installs it
// when it is not yet there.
class TweenEngine : public EngineSystem
{
public:
    explicit TweenEngine(Engine& engine);
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The engine's tween engine, installed on first use.
    static TweenEngine& of(Engine& engine);

    void tweenPhase(Engine&) override;
    // Advances every tween by these amounts of game and real time (tweenPhase does this with the
    // time the engine's clocks moved since the last call). For benchmarks and special hosts.
    void advance(double dtGame, double dtReal);

    // --- floats ---
    // A float field of an owner: written directly; the owner is watched for destruction.
    Tween tweenFloat(const Object& owner, float* field, float to, float duration);
    // A float behind a getter and a setter of an owner (a light's intensity). They may take the
    // owner (member function pointers, callables taking T&) or nothing; either must be trivially
    // copyable and at most 16 bytes (capture a pointer, not a string).
    template <class T, class G, class S>
    Tween tweenFloat(T& owner, G getter, S setter, float to, float duration)
    {
        static_assert(std::is_base_of_v<Object, T>, "the owner of a tween must be an engine object");
        FloatAccessorTarget t = FloatAccessorTarget::make(owner, getter, setter);
        t.to = to;
        return add(std::move(t), duration);
    }
    template <class T, class G, class S>
    Tween tweenFloat(const Ref<T>& owner, G getter, S setter, float to, float duration)
    {
        return tweenFloat(owner.deref(), getter, setter, to, duration);
    }

    // --- transforms ---
    Tween moveLocal(Transform& t, Vec3 to, float duration);
    Tween moveWorld(Transform& t, Vec3 to, float duration);
    // Rotations take the shortest way from where the rotation is when the delay ends.
    Tween rotateLocal(Transform& t, Quat to, float duration);
    Tween rotateLocal(Transform& t, Vec3 eulerDegrees, float duration);
    Tween rotateWorld(Transform& t, Quat to, float duration);
    Tween rotateWorld(Transform& t, Vec3 eulerDegrees, float duration);
    Tween scaleLocal(Transform& t, Vec3 to, float duration);
    // Out by punch and back to the start scale, swinging vibrato times; elasticity 0..1 is how far
    // the swings go back past the start.
    Tween punchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

    // --- UI rectangles ---
    Tween moveAnchored(RectTransform& r, Vec2 to, float duration);
    // One coordinate; the other keeps its value.
    Tween moveAnchoredX(RectTransform& r, float to, float duration);
    Tween moveAnchoredY(RectTransform& r, float to, float duration);
    // Shakes the anchored position around where it is and ends there: strength in layout units,
    // vibrato turns a second, each turn up to randomness degrees away from straight back (0..180),
    // optionally snapped to whole units and fading out along the tween's ease.
    Tween shakeAnchored(RectTransform& r, float duration, float strength = 100, int vibrato = 10,
                        float randomness = 90, bool snapping = false, bool fadeOut = true);

    // --- colours of labels and pictures (Text, Image) ---
    Tween color(Graphic& g, Color to, float duration);
    // The opacity alone.
    Tween fade(Graphic& g, float alpha, float duration);
    // Through a gradient's colours from its time 0 to its time 1.
    Tween gradient(Graphic& g, const Gradient& gradient, float duration);

    // --- how many, and ending them ---
    size_t activeCount() const { return slots_.used(); }
    // Ends every tween (completing: each is put on its end value and its on-complete runs).
    void killAll(bool complete = false);
    // Ends the tweens whose target or owner is this object. Returns how many.
    int killTweensOf(const Object& target, bool complete = false);
    // Whether a tween whose target or owner is this object has not ended yet (one still in its
    // delay counts: the object is about to move).
    bool isTweening(const Object& target) const;

private:
    friend class Tween;

    template <class Target> TweenPool<Target>& pool(uint16_t& id)
    {
        auto [it, fresh] = poolIds_.try_emplace(typeid(Target), static_cast<uint16_t>(pools_.size()));
        if (fresh)
            pools_.push_back(std::make_unique<TweenPool<Target>>());
        id = it->second;
        return static_cast<TweenPool<Target>&>(*pools_[id]);
    }
    template <class Target> Tween add(Target t, float duration)
    {
        uint16_t id;
        TweenPool<Target>& p = pool<Target>(id);
        TweenClock c;
        c.duration = duration > 0 ? duration : 0;
        c.invDuration = duration > 0 ? 1.0f / duration : 0;
        c.elapsed = -pendingTime(false);
        c.flags = TweenClock::kFresh | (walking_ ? TweenClock::kHeld : 0);
        c.slot = slots_.allocate(id, static_cast<uint32_t>(p.size()));
        p.add(c, std::move(t));
        if (walking_)
            held_.emplace_back(c.slot, slots_[c.slot].generation);
        return Tween(this, c.slot, slots_[c.slot].generation);
    }

    // Time the engine's clock has moved since the tweens were last advanced; a tween made now must
    // not be given it.
    double pendingTime(bool realTime) const;
    TweenClock* clockOf(uint32_t slot, uint32_t generation);
    const TweenClock* clockOf(uint32_t slot, uint32_t generation) const;
    TweenCallbacks& callbacksOf(uint32_t slot);
    void kill(uint32_t slot, uint32_t generation, bool complete);
    void runCallback(const char* what, const std::function<void()>& f);

    Engine& engine_;
    TweenSlots slots_;
    std::vector<std::unique_ptr<TweenPoolBase>> pools_;
    std::unordered_map<std::type_index, uint16_t> poolIds_;
    std::vector<TweenFrame::Event> events_;
    double lastGameTime_ = 0, lastRealTime_ = 0;
    std::vector<std::pair<uint32_t, uint32_t>> held_; // made while the pools were walked
    bool advancing_ = false;
    bool walking_ = false;
};

// Installs the tween service on an engine (once; later calls return the same one).
TweenEngine& installTweens(Engine& engine);

} // namespace zq
