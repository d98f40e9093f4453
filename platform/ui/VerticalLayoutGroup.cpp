/*
 * Stacks UI children downwards by walking them in order with a running distance from the top edge.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace zq {

void VerticalLayoutGroup::layout()
{
    float y = paddingTop;
    const Vec2 top{0.5f, 1};
    for (const auto& child : gameObject().children()) {
        // Hidden or dying children are passed over before y advances, so they leave no gap.
        if (!child->activeSelf() || child->destroyPending())
            continue;
        auto* rt = dynamic_cast<RectTransform*>(&child->transform());
        if (!rt)
            continue;
        // Only what differs is set, so that a laid-out list costs no layout refresh per frame.
        if (rt->anchorMin() != top)
            rt->setAnchorMin(top);
        if (rt->anchorMax() != top)
            rt->setAnchorMax(top);
        if (rt->pivot() != top)
            rt->setPivot(top);
        // Heights grow upwards, so the distance is negated: with padding 10, spacing 5 and entries
        // 40 high, the first two sit at -10 and -55.
        const Vec2 at{0, -y};
        if (rt->anchoredPosition() != at)
            rt->setAnchoredPosition(at);
        // With both anchors at one point, sizeDelta is the child's full height.
        y += rt->sizeDelta().y + spacing;
    }
}

void VerticalLayoutGroup::describe(TypeInfo<VerticalLayoutGroup>& t)
{
    t.doc("Stacks the shown UI children of its object from the top down, in child order: each is anchored at "
          "the top centre, `spacing` apart, the first `paddingTop` below the top edge.");
    t.field("spacing", &VerticalLayoutGroup::spacing)
        .doc("Pixels between two shown children.")
        .field("paddingTop", &VerticalLayoutGroup::paddingTop)
        .doc("Pixels above the first child.");
}

} // namespace zq
