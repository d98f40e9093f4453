#pragma once

#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenMath.h"

#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>

namespace zq {

// Targets: each applies a step to one kind of value. A pool of tweens calls alive(), then start()
// once when the delay is over, then apply() every frame; all three are inlined into its loop.

// A float written straight into a field of an object that the tween watches for destruction.
struct FloatFieldTarget
{
    std::shared_ptr<LifeToken> token;
    float* field = nullptr;
    float from = 0, to = 0;

    bool alive() const { return token->alive; }
    void start(Random&) { from = *field; }
    [[gnu::always_inline]] void apply(const TweenStep& s, const TweenClock& c, Random&)
    {
        float v = tweenmath::lerp(from, to, s, c.ease);
        *field = c.has(TweenClock::kSnapping) ? tweenmath::snap(v) : v;
    }
};

// A callable small enough to keep inside a tween entry: copied byte for byte, called through one
// plain function pointer (no allocation, no std::function).
struct InlineCallable
{
    static constexpr size_t kSize = 16;
    alignas(8) unsigned char bytes[kSize];

    template <class F>
    static constexpr bool
        fits = sizeof(F) <= kSize &&
               alignof(F) <= 8 && std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;

    template <class F> void store(const F& f)
    {
        static_assert(fits<F>, "a tween getter or setter must be trivially copyable and at most 16 bytes: "
                               "capture a pointer, or pass a member function pointer");
        ::new (static_cast<void*>(bytes)) F(f);
    }
    template <class F> const F& as() const { return *std::launder(reinterpret_cast<const F*>(bytes)); }
};

// A float read through a getter and written through a setter of an owner object (a light's
// intensity, a volume). Getter and setter take the owner (member function pointers, or callables
// taking T&) or nothing (lambdas that captured what they need).
struct FloatAccessorTarget
{
    std::shared_ptr<LifeToken> token;
    void* owner = nullptr;
    float (*get)(const InlineCallable&, void*) = nullptr;
    void (*set)(const InlineCallable&, void*, float) = nullptr;
    InlineCallable getter{}, setter{};
    float from = 0, to = 0;

    bool alive() const { return token->alive; }
    void start(Random&) { from = get(getter, owner); }
    [[gnu::always_inline]] void apply(const TweenStep& s, const TweenClock& c, Random&) const
    {
        float v = tweenmath::lerp(from, to, s, c.ease);
        set(setter, owner, c.has(TweenClock::kSnapping) ? tweenmath::snap(v) : v);
    }

    template <class T, class G, class S>
    static FloatAccessorTarget make(T& owner, const G& getter, const S& setter)
    {
        static_assert(std::is_invocable_r_v<float, const G&, T&> || std::is_invocable_r_v<float, const G&>,
                      "the getter must give a float, from the owner or from nothing");
        static_assert(std::is_invocable_v<const S&, T&, float> || std::is_invocable_v<const S&, float>,
                      "the setter must take a float, with or without the owner");
        FloatAccessorTarget t;
        t.token = owner.lifeToken();
        t.owner = &owner;
        t.getter.store(getter);
        t.setter.store(setter);
        t.get = [](const InlineCallable& c, void* o) -> float {
            G g = c.as<G>();
            if constexpr (std::is_invocable_r_v<float, const G&, T&>)
                return std::invoke(g, *static_cast<T*>(o));
            else
                return std::invoke(g);
        };
        // Called on a copy: the setter may make tweens, and so move the entry that holds it.
        t.set = [](const InlineCallable& c, void* o, float v) {
            S s = c.as<S>();
            if constexpr (std::is_invocable_v<const S&, T&, float>)
                std::invoke(s, *static_cast<T*>(o), v);
            else
                std::invoke(s, v);
        };
        return t;
    }
};

} // namespace zq
