#pragma once

#include "platform/core/List.h"
#include "platform/core/Math.h"

namespace zq {

class Registry;
template <class T> class TypeInfo;

// A colour gradient: colour keys (alpha included) at times 0..1, evaluated linearly between them.
// Before the first key the first colour holds, after the last the last; keys need not be sorted.
// No keys at all reads as white. In scene files: {"colorKeys": [{"color": [r, g, b, a], "time": t}]}.
class Gradient
{
public:
    struct ColorKey
    {
        Color color;
        float time = 0;

        bool operator==(const ColorKey&) const = default;
        static void describe(TypeInfo<ColorKey>& t);
    };

    List<ColorKey> colorKeys;

    Gradient() = default;
    Gradient(std::initializer_list<ColorKey> keys) : colorKeys(keys) {}

    Color evaluate(float time) const;
    bool operator==(const Gradient&) const = default;

    static void describe(TypeInfo<Gradient>& t);
    // Registers Gradient and its key as records ("Gradient", "GradientColorKey").
    static void registerRecords(Registry& r);
};

} // namespace zq
