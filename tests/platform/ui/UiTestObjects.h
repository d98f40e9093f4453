#pragma once

// Small builders for UI tests: a screen-covering canvas and UI objects below it.

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "tests/helpers/TestScene.h"

#include <memory>

namespace zq::test {

inline RectTransform& makeRect(GameObject& g)
{
    return static_cast<RectTransform&>(g.replaceTransform(std::make_unique<RectTransform>()));
}

// A root canvas on a screen of the given size.
inline GameObject& makeCanvas(TestScene& ts, int width = 1000, int height = 2000)
{
    installUi(ts.engine());
    Screen::of(ts.engine()).setSize(width, height);
    GameObject& c = ts.make("Canvas");
    makeRect(c);
    c.addComponent<Canvas>();
    return c;
}

inline GameObject& makeUi(TestScene& ts, const std::string& name, GameObject& parent)
{
    GameObject& g = ts.make(name, &parent);
    makeRect(g);
    return g;
}

// Places a UI object in its parent: anchors, anchored position, size.
inline GameObject& place(GameObject& g, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size)
{
    auto& r = static_cast<RectTransform&>(g.transform());
    r.setAnchorMin(anchorMin);
    r.setAnchorMax(anchorMax);
    r.setAnchoredPosition(position);
    r.setSizeDelta(size);
    return g;
}

// The same with both anchors at one point of the parent.
inline GameObject& place(GameObject& g, Vec2 anchor, Vec2 position, Vec2 size)
{
    return place(g, anchor, anchor, position, size);
}

} // namespace zq::test
