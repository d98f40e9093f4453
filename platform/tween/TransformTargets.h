#pragma once

#include "platform/core/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenMath.h"

#include <memory>

namespace zq {

enum class TransformValue : uint8_t
{
    LocalPosition,
    WorldPosition,
    LocalScale
};

// A position or scale of a Transform, moved in a straight line.
template <TransformValue V> struct TransformVec3Target
{
    std::shared_ptr<LifeToken> token;
    Transform* transform = nullptr;
    Vec3 from{}, to{};

    bool alive() const { return token->alive; }
    Vec3 read() const
    {
        if constexpr (V == TransformValue::LocalPosition)
            return transform->localPosition();
        else if constexpr (V == TransformValue::WorldPosition)
            return transform->position();
        else
            return transform->localScale();
    }
    void write(Vec3 v) const
    {
        if constexpr (V == TransformValue::LocalPosition)
            transform->setLocalPosition(v);
        else if constexpr (V == TransformValue::WorldPosition)
            transform->setPosition(v);
        else
            transform->setLocalScale(v);
    }
    void start(Random&) { from = read(); }
    [[gnu::always_inline]] void apply(const TweenStep& s, const TweenClock& c, Random&) const
    {
        Vec3 v = tweenmath::lerp(from, to, s, c.ease);
        write(c.has(TweenClock::kSnapping) ? tweenmath::snap(v) : v);
    }
};

// A local or world rotation, turned the shortest way. Loops repeat the same turn (an incremental
// turn is not offered: it would need the turn as an axis and angle, not two end rotations).
template <bool World> struct TransformRotationTarget
{
    std::shared_ptr<LifeToken> token;
    Transform* transform = nullptr;
    Quat from{}, to{};

    bool alive() const { return token->alive; }
    void start(Random&) { from = World ? transform->rotation() : transform->localRotation(); }
    [[gnu::always_inline]] void apply(const TweenStep& s, const TweenClock& c, Random&) const
    {
        float p = tweenmath::progress(s, c.ease);
        Quat q = p == 1.0f ? to : (p == 0.0f ? from : Quat::slerp(from, to, p));
        if constexpr (World)
            transform->setRotation(q);
        else
            transform->setLocalRotation(q);
    }
};

// A punch of the local scale: out by the punch vector and back, swinging vibrato times, and back at
// exactly the start value when it ends.
struct PunchScaleTarget
{
    std::shared_ptr<LifeToken> token;
    Transform* transform = nullptr;
    Vec3 origin{}, punch{};
    int vibrato = 10;
    float elasticity = 1;

    bool alive() const { return token->alive; }
    void start(Random&) { origin = transform->localScale(); }
    [[gnu::always_inline]] void apply(const TweenStep& s, const TweenClock& c, Random&) const
    {
        if (s.done) {
            transform->setLocalScale(origin);
            return;
        }
        float k = punchCurve(ease(c.ease, static_cast<float>(s.fraction)), vibrato, elasticity);
        Vec3 v = origin + punch * k;
        transform->setLocalScale(c.has(TweenClock::kSnapping) ? tweenmath::snap(v) : v);
    }
};

} // namespace zq
