/*
 * Finds a gradient's colour at a given time by blending the two keys around it, and describes the
 * gradient and its keys to the registry.
 */
#include "platform/media/Gradient.h"

#include "platform/scene/Registry.h"

namespace zq {

Color Gradient::evaluate(float time) const
{
    if (colorKeys.empty())
        return Color::white();
    // The nearest keys at or before and at or after the time; a linear scan, as gradients have a
    // handful of keys and content need not sort them.
    const ColorKey* before = nullptr;
    const ColorKey* after = nullptr;
    for (const ColorKey& k : colorKeys) {
        // Among keys at the same time, the last listed wins here and the first listed wins for the
        // other side. With red then blue both at 0.5, a time just below blends towards red and one
        // just above starts from blue.
        if (k.time <= time && (!before || k.time >= before->time))
            before = &k;
        if (k.time >= time && (!after || k.time < after->time))
            after = &k;
    }
    if (!before)
        return after->color;
    if (!after)
        return before->color;
    float span = after->time - before->time;
    // A time exactly on a key makes both sides hold that time, and the division below would be
    // 0/0.
    if (span <= 0)
        return before->color;
    // Keys at 0.2 and 0.6 with time 0.3 give 0.1 / 0.4, a quarter of the way.
    return Color::lerp(before->color, after->color, (time - before->time) / span);
}

void Gradient::ColorKey::describe(TypeInfo<ColorKey>& t)
{
    t.doc("One colour of a gradient and the time (0..1) at which it holds.")
        .field("color", &ColorKey::color)
        .doc("The colour, alpha included.")
        .field("time", &ColorKey::time)
        .doc("Where on the gradient it holds, from 0 to 1.");
}

void Gradient::describe(TypeInfo<Gradient>& t)
{
    t.doc("A colour gradient: colour keys (alpha included) at times 0..1, evaluated linearly between them.")
        .field("colorKeys", &Gradient::colorKeys)
        .doc(
            "The colours and the times at which they hold; between two keys the colour is blended linearly.");
}

void Gradient::registerRecords(Registry& r)
{
    // The checks allow repeated calls on one registry.
    if (!r.find<ColorKey>())
        r.record<ColorKey>("GradientColorKey");
    if (!r.find<Gradient>())
        r.record<Gradient>("Gradient");
}

} // namespace zq
