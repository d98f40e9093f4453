/*
 * Checks zooming in steps and dragging within bounds, with an 800 by 600 map inside a 400 by 300
 * frame. In a drag the pointer moves first, then the handler is called and the map's position
 * read. The bounds lie on each side of the frame's position, at half the scaled map size minus
 * half the frame size, so they widen as the map grows and cross once it is smaller than the frame.
 */
#include "map/mapZoomMove.h"

#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "tests/helpers/QuestFixture.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

class mapZoomMoveTest : public QuestFixture
{
protected:
    mapZoomMoveTest()
    {
        frame = &rectObject("Frame", nullptr, 400, 300);
        mapObject = &rectObject("Map", frame, 800, 600);
        zoom = &frame->addComponent<mapZoomMove>();
        zoom->map = mapObject;
        begin();
    }
    GameObject& rectObject(const std::string& name, GameObject* parent, float w, float h)
    {
        auto g = std::make_unique<GameObject>(name);
        g->replaceTransform(std::make_unique<RectTransform>());
        GameObject& added = scene().add(std::move(g), parent);
        // The cast holds because the object was given a RectTransform just above.
        static_cast<RectTransform&>(added.transform()).setSizeDelta(Vec2{w, h});
        return added;
    }
    void pointerAt(float x, float y)
    {
        Input& in = Input::of(engine());
        // The first call puts a finger down and later ones move it, so a test plays one continuous
        // touch.
        if (in.touchCount() == 0)
            in.beginTouch(Vec2{x, y});
        else
            in.moveTouch(Vec2{x, y});
        step();
    }
    Vec3 mapAt() const { return mapObject->transform().position(); }

    GameObject* frame = nullptr;
    GameObject* mapObject = nullptr;
    mapZoomMove* zoom = nullptr;
};

TEST_F(mapZoomMoveTest, ZoomStepsATenthWithoutBounds)
{
    // Each step changes the scale by 0.1: ten steps take it from 1 to 2, and twenty back take it
    // to 0. The comparisons leave room for the rounding of repeated tenths.
    for (int i = 0; i < 10; ++i)
        zoom->ZoomIn();
    EXPECT_NEAR(mapObject->transform().localScale().x, 2, 1e-5);
    EXPECT_NEAR(mapObject->transform().localScale().z, 2, 1e-5);
    for (int i = 0; i < 20; ++i)
        zoom->ZoomOut();
    EXPECT_NEAR(mapObject->transform().localScale().y, 0, 1e-5);
    zoom->ZoomOut();
    EXPECT_NEAR(mapObject->transform().localScale().y, -0.1, 1e-5) << "mirrored";
}

TEST_F(mapZoomMoveTest, DragFollowsThePointerWithinTheSlack)
{
    frame->transform().setPosition(Vec3{500, 500, 0});
    // Starting at z 7 makes the reset to 0 visible in the results.
    mapObject->transform().setPosition(Vec3{500, 500, 7});
    // Slack at scale 1: 800/2 - 400/2 = 200 across, 600/2 - 300/2 = 150 up.
    pointerAt(510, 520);
    zoom->BeginDrug(); // offsets (-10, -20)
    struct Case
    {
        float px, py;
        Vec3 want;
    };
    // The wanted position is pointer plus offset, held within 300 to 700 across and 350 to 650 up.
    // Pointer 560, 570 gives 550, 550; pointer 1000 gives 990 across, cut to 700, or 980 up, cut
    // to 650.
    const Case cases[] = {
        {560, 570, {550, 550, 0}},   // followed, z set to 0
        {1000, 520, {700, 500, 0}},  // right edge
        {0, 0, {300, 350, 0}},       // left and bottom edges
        {510, 1000, {500, 650, 0}},  // top edge
    };
    for (const Case& c : cases) {
        pointerAt(c.px, c.py);
        zoom->OnDrug();
        EXPECT_EQ(mapAt(), c.want) << c.px << "," << c.py;
    }
}

TEST_F(mapZoomMoveTest, ANarrowMapFlipsBetweenTheCrossedBounds)
{
    frame->transform().setPosition(Vec3{500, 500, 0});
    for (int i = 0; i < 6; ++i)
        zoom->ZoomOut(); // scale 0.4: e_x = 160 - 200 = -40, e_y = 120 - 150 = -30
    // The scale is read back so that the expected bounds carry the same rounding as the six steps.
    const float s = mapObject->transform().localScale().x;
    const float ex = 800 * 0.5f * s - 200, ey = 600 * 0.5f * s - 150;
    struct Case
    {
        float px, py;
        float x, y;
    };
    // With negative slack the low bound, frame - e, is 540 across and the high one, frame + e, is
    // 460. The low bound goes first: 500 is below 540 and becomes 540, while 700 is not, but
    // exceeds 460 and becomes 460.
    const Case cases[] = {
        {500, 500, 500 - ex, 500 - ey}, // below frame - e (540, 530): that bound
        {400, 400, 500 - ex, 500 - ey},
        {540, 530, 500 + ex, 500 + ey}, // not below it: the other bound, frame + e
        {700, 700, 500 + ex, 500 + ey},
    };
    for (const Case& c : cases) {
        pointerAt(c.px, c.py);
        zoom->OnDrug(); // no BeginDrug: offsets 0
        EXPECT_FLOAT_EQ(mapAt().x, c.x);
        EXPECT_FLOAT_EQ(mapAt().y, c.y);
    }
}

} // namespace
} // namespace zq::test
