#include "tests/platform/ui/UiTestObjects.h"

#include <gtest/gtest.h>

using namespace zq;
using zq::test::TestScene;

namespace {

void expectRect(const Rect& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST(RectTransform, RootCanvasCoversTheScreenInScreenPixels)
{
    TestScene ts;
    GameObject& canvas = test::makeCanvas(ts, 1000, 2000);
    auto& rt = static_cast<RectTransform&>(canvas.transform());
    expectRect(rt.worldRect(), 0, 0, 1000, 2000);
    EXPECT_EQ(rt.position(), (Vec3{500, 1000, 0}));

    // The screen size set later (the scene loader reads it from the manifest) is taken up.
    Screen::of(ts.engine()).setSize(1080, 1920);
    rt.refreshLayout();
    expectRect(rt.worldRect(), 0, 0, 1080, 1920);
}

struct RectCase
{
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect inParent; // in the canvas's space: origin at its centre, 1000 x 2000
};

TEST(RectTransform, RectFollowsAnchorsPivotAndSize)
{
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {-40, -5, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-490, -980, 980, 1960}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {30, -40}, {-470, 860, 200, 100}},
        {"bottom bar, pivot right", {0, 0.5f}, {1, 0.5f}, {1, 0}, {-100, 80}, {0, 0}, {-400, 0, 900, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene ts;
        GameObject& canvas = test::makeCanvas(ts);
        RectTransform& rt = test::makeRect(ts.make("Panel", &canvas));
        rt.setAnchorMin(c.anchorMin);
        rt.setAnchorMax(c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setSizeDelta(c.sizeDelta);
        rt.setAnchoredPosition(c.anchoredPosition);
        expectRect(rt.rectInParent(), c.inParent.x, c.inParent.y, c.inParent.width, c.inParent.height);
        EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
        // World space is screen pixels: the canvas's centre is at (500, 1000).
        Rect w = rt.worldRect();
        EXPECT_FLOAT_EQ(w.x, c.inParent.x + 500);
        EXPECT_FLOAT_EQ(w.y, c.inParent.y + 1000);
    }
}

TEST(RectTransform, MovesThroughTransformAndAnchoredPositionAgree)
{
    TestScene ts;
    GameObject& canvas = test::makeCanvas(ts);
    RectTransform& rt = test::makeRect(ts.make("Panel", &canvas));
    rt.setAnchorMin({0, 1});
    rt.setAnchorMax({0, 1}); // reference point: the canvas's top left corner, (0, 2000) on screen

    rt.setAnchoredPosition({100, -200});
    EXPECT_EQ(rt.position(), (Vec3{100, 1800, 0}));

    rt.setPosition({300, 1500, 0}); // a drag or a move tween writes the world position
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{300, -500}));

    rt.setAnchoredPosition(rt.anchoredPosition() + Vec2{0, 2000}); // a slide written the other way
    EXPECT_EQ(rt.position(), (Vec3{300, 3500, 0}));
}

TEST(RectTransform, ChildrenFollowTheirParentsResize)
{
    TestScene ts;
    GameObject& canvas = test::makeCanvas(ts);
    GameObject& panel = test::makeUi(ts, "Panel", canvas);
    RectTransform& prt = static_cast<RectTransform&>(panel.transform());
    prt.setSizeDelta({400, 400});
    RectTransform& close = test::makeRect(ts.make("Close", &panel));
    close.setAnchorMin({1, 1});
    close.setAnchorMax({1, 1});
    close.setPivot({1, 1});
    close.setSizeDelta({50, 50});
    RectTransform& fill = test::makeRect(ts.make("Fill", &panel));
    fill.setAnchorMin({0, 0});
    fill.setAnchorMax({1, 1});
    fill.setSizeDelta({0, 0});

    prt.setSizeDelta({600, 200});
    // The close button stays in the top right corner, the fill covers the panel.
    expectRect(close.worldRect(), 500 + 300 - 50, 1000 + 100 - 50, 50, 50);
    expectRect(fill.worldRect(), 500 - 300, 1000 - 100, 600, 200);
}

TEST(RectTransform, TakingOverFromAPlainTransformKeepsThePlace)
{
    TestScene ts;
    GameObject& canvas = test::makeCanvas(ts);
    GameObject& g = ts.make("Label", &canvas);
    g.transform().setLocalPosition({5, 6, 7});
    RectTransform& rt = test::makeRect(g);
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{5, 6}));
    EXPECT_EQ(rt.localPosition(), (Vec3{5, 6, 7}));
}

TEST(RectTransform, AnAnchoredPositionWrittenDirectlyWinsOverTheAdoptedOne)
{
    // What a scene file does: the loader writes the registered field, then the object wakes.
    TestScene ts;
    GameObject& canvas = test::makeCanvas(ts);
    GameObject& g = ts.make("Label", &canvas, /*active=*/false);
    RectTransform& rt = test::makeRect(g);
    const FieldDesc* f = ts.registry().find<RectTransform>()->field("anchoredPosition");
    ASSERT_NE(f, nullptr);
    *static_cast<Vec2*>(f->address(&rt)) = {40, 50};
    g.setActive(true);
    EXPECT_EQ(rt.position(), (Vec3{540, 1050, 0}));
}

} // namespace

TEST(RectTransform, ARectInItsCanvasDoesNotDependOnWhereTheCanvasStands)
{
    // A canvas on a sign: a plain transform moved about by the sign's pose. What its children's
    // rectangles are in the canvas's units must not pick up rounding from that pose, or a texture
    // of the canvas drawn at one pose differs from one drawn at the next.
    TestScene ts;
    GameObject& sign = ts.make("Sign");
    GameObject& canvas = test::makeUi(ts, "Card", sign);
    test::place(canvas, {0.5f, 0.5f}, {0, 0}, {300, 200});
    canvas.transform().setLocalScale({0.001f, 0.001f, 0.001f});
    canvas.transform().setLocalEulerAngles({90, 0, 0});
    GameObject& label = test::makeUi(ts, "Label", canvas);
    test::place(label, {0.5f, 0.5f}, {13.3f, -41.7f}, {211.9f, 37.1f});
    const Rect atRest = rectInCanvas(canvas.transform(), static_cast<RectTransform&>(label.transform()));
    EXPECT_NEAR(atRest.x, 13.3f - 211.9f / 2, 1e-3f);
    for (const Vec3 at : {Vec3{0.37f, -1.91f, 2.63f}, Vec3{-12.5f, 3.3f, 40.1f}, Vec3{0.013f, 0.2f, 0.77f}}) {
        sign.transform().setLocalPosition(at);
        sign.transform().setLocalRotation(Quat::axisAngle({0.3f, 1, 0.2f}, at.x * 37) * Quat::euler(at.y, 20, at.z));
        const Rect r = rectInCanvas(canvas.transform(), static_cast<RectTransform&>(label.transform()));
        EXPECT_EQ(r.x, atRest.x);
        EXPECT_EQ(r.y, atRest.y);
        EXPECT_EQ(r.width, atRest.width);
        EXPECT_EQ(r.height, atRest.height);
    }
}
