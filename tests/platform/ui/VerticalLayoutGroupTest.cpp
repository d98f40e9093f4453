/*
 * Checks that a vertical layout group places its active children below each other from the top
 * edge, and that it takes up a child added between two frames.
 */
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

TEST(VerticalLayoutGroupTest, StacksShownChildrenFromTheTopInChildOrder)
{
    TestScene world;
    auto ui = [&](const std::string& name, GameObject* parent, float height, bool active = true) -> GameObject& {
        auto g = std::make_unique<GameObject>(name);
        g->replaceTransform(std::make_unique<RectTransform>());
        // Set before the object joins the scene, so the hidden child is never active there.
        g->setActive(active);
        GameObject& added = world.scene().add(std::move(g), parent);
        static_cast<RectTransform&>(added.transform()).setSizeDelta(Vec2{100, height});
        return added;
    };
    GameObject& list = ui("List", nullptr, 500);
    auto& group = list.addComponent<VerticalLayoutGroup>();
    group.spacing = 5;
    group.paddingTop = 10;
    GameObject& a = ui("A", &list, 40);
    ui("Hidden", &list, 1000, false);
    GameObject& b = ui("B", &list, 60);
    world.step();
    GameObject& c = ui("C", &list, 20); // made later: placed in its frame, before drawing
    world.step();
    auto rt = [](GameObject& g) -> RectTransform& { return static_cast<RectTransform&>(g.transform()); };
    // Each offset is the top padding plus the heights and gaps above: A at 10, B at 10 + 40 + 5 =
    // 55, C at 55 + 60 + 5 = 120. Hidden adds neither its height of 1000 nor a gap.
    EXPECT_EQ(rt(a).anchoredPosition(), (Vec2{0, -10}));
    EXPECT_EQ(rt(b).anchoredPosition(), (Vec2{0, -55}));
    EXPECT_EQ(rt(c).anchoredPosition(), (Vec2{0, -120}));
    EXPECT_EQ(rt(c).anchorMin(), (Vec2{0.5f, 1}));
    EXPECT_EQ(rt(c).pivot(), (Vec2{0.5f, 1}));
}

} // namespace
} // namespace zq::test
