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

} // namespace zq::test
