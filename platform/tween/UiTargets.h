#pragma once

#include "platform/media/Gradient.h"
#include "platform/core/Random.h"
#include "platform/tween/ShakePath.h"
#include "platform/tween/TweenMath.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <memory>

namespace zq {

enum class AnchoredAxis : uint8_t
{
    X,
    Y,
    Both
};

// The anchored position of a UI rectangle, or one coordinate of it (the other keeps whatever value
// it has at each frame).
template <AnchoredAxis A> struct AnchoredPositionTarget
{
    std::shared_ptr<LifeToken> token;
    RectTransform* rect = nullptr;
    Vec2 from{}, to{};

    bool alive() const { return token->alive; }
    void start(Random&) { from = rect->anchoredPosition(); }
    [[gnu::always_inline]] void apply(const TweenStep& s, const TweenClock& c, Random&) const
    {
        Vec2 v = tweenmath::lerp(from, to, s, c.ease);
        if (c.has(TweenClock::kSnapping))
            v = tweenmath::snap(v);
        if constexpr (A == AnchoredAxis::Both) {
            rect->setAnchoredPosition(v);
        } else {
            Vec2 p = rect->anchoredPosition();
            (A == AnchoredAxis::X ? p.x : p.y) = A == AnchoredAxis::X ? v.x : v.y;
            rect->setAnchoredPosition(p);
        }
    }
};

// A shake of the anchored position around where it was when the shake started; it ends there
// exactly. Turning points come vibrato times a second, evenly in time; the tween's ease shapes the
// fade-out (and does nothing without one), so a shake keeps its rhythm whatever the curve.
struct ShakeAnchoredTarget
{
    std::shared_ptr<LifeToken> token;
    RectTransform* rect = nullptr;
    Vec2 origin{};
    ShakePath path;
    bool fadeOut = true;
    int32_t legSeen = 0;

    bool alive() const { return token->alive; }
    void start(Random&) { origin = rect->anchoredPosition(); }
    void apply(const TweenStep& s, const TweenClock& c, Random& random)
    {
        if (s.done) {
            rect->setAnchoredPosition(origin);
            return;
        }
        if (c.leg != legSeen) {
            legSeen = c.leg;
            path.restart();
        }
        const double turns = static_cast<double>(path.turns());
        const Ease e = c.ease;
        const bool fade = fadeOut;
        Vec2 offset = path.at(s.fraction, random, [&](int64_t i) {
            return fade ? 1.0f - ease(e, static_cast<float>(static_cast<double>(i + 1) / turns)) : 1.0f;
        });
        Vec2 v = origin + offset;
        rect->setAnchoredPosition(c.has(TweenClock::kSnapping) ? tweenmath::snap(v) : v);
    }
};

// The colour of a label or a picture, or only its opacity.
struct GraphicColorTarget
{
    std::shared_ptr<LifeToken> token;
    Graphic* graphic = nullptr;
    Color from{}, to{};
    bool alphaOnly = false;

    bool alive() const { return token->alive; }
    void start(Random&) { from = graphic->color(); }
    [[gnu::always_inline]] void apply(const TweenStep& s, const TweenClock& c, Random&) const
    {
        float p = tweenmath::progress(s, c.ease);
        Color v = s.done ? (s.fraction >= 1 ? to : from) : Color::lerp(from, to, p);
        if (alphaOnly)
            graphic->setAlpha(v.a);
        else
            graphic->setColor(v);
    }
};

// The colour of a label or a picture run through a gradient.
struct GraphicGradientTarget
{
    std::shared_ptr<LifeToken> token;
    Graphic* graphic = nullptr;
    Gradient gradient;

    bool alive() const { return token->alive; }
    void start(Random&) {}
    void apply(const TweenStep& s, const TweenClock& c, Random&) const
    {
        graphic->setColor(gradient.evaluate(tweenmath::progress(s, c.ease)));
    }
};

} // namespace zq
