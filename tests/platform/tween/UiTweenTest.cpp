/*
 * Checks tweens that drive interface elements: anchored positions, a seeded shake, fades, colours
 * and gradients. Each test builds its own UiScene, which installs the services and runs one frame,
 * then starts tweens and steps the engine with runFor in quarter-second frames. shakeTrace does
 * this in a fresh scene per call, so that two runs differ only by their seed or snapping.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/media/Gradient.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace zq;

// A 1080 x 1920 canvas with one panel in it, at four frames a second.
struct UiScene
{
    Engine engine{std::make_unique<FixedStepClock>(4)};
    // Must stay declared after engine: members are initialised in this order, and the call needs a
    // built engine.
    TweenEngine& tweens = installTweens(engine);
    GameObject* panel = nullptr;

    explicit UiScene(uint64_t seed = 1)
    {
        engine.random().setSeed(seed);
        installUi(engine);
        Screen::of(engine).setSize(1080, 1920);
        GameObject& canvas = engine.scene().createObject("Canvas");
        canvas.replaceTransform(std::make_unique<RectTransform>());
        canvas.addComponent<Canvas>();
        panel = &engine.scene().createObject("Panel", &canvas);
        panel->replaceTransform(std::make_unique<RectTransform>());
        engine.frame();
    }
    // The cast is unchecked; it holds because the constructor gave the panel a RectTransform.
    RectTransform& rect() { return static_cast<RectTransform&>(panel->transform()); }
};

TEST(UiTweens, AnchoredMovesReachTheirEndAndLeaveTheOtherCoordinate)
{
    UiScene ui;
    RectTransform& r = ui.rect();
    // A panel flying in from above: put at twice the height, then down to 0 over 2 s.
    r.setAnchoredPosition({40, 3840});
    int completed = 0;
    ui.tweens.moveAnchoredY(r, 0, 2).onComplete([&] { ++completed; });
    ui.engine.runFor(1);
    EXPECT_GT(r.anchoredPosition().y, 0);
    // The default ease, OutQuad, has covered 0.75 of the way at half time, so y is about 3840 *
    // 0.25 = 960, under 1920.
    EXPECT_LT(r.anchoredPosition().y, 3840 / 2) << "the default ease is fast first";
    r.setAnchoredPosition({55, r.anchoredPosition().y}); // moved sideways by something else
    ui.engine.runFor(1);
    EXPECT_EQ(r.anchoredPosition(), Vec2(55, 0));
    EXPECT_EQ(completed, 1);

    ui.tweens.moveAnchoredX(r, -2160, 2).setEase(Ease::Linear);
    ui.tweens.moveAnchored(r, {0, 100}, 0); // no length: ends at once, on the next frame
    ui.engine.runFor(1);
    // The x tween keeps 55 as its start although the zero-length move also writes x = 0; its later
    // frames overwrite that: 55 + (-2160 - 55) / 2 = -1052.5.
    EXPECT_FLOAT_EQ(r.anchoredPosition().x, (55 - 2160) / 2.0f);
    EXPECT_EQ(r.anchoredPosition().y, 100);
    ui.engine.runFor(1.25);
    EXPECT_EQ(r.anchoredPosition(), Vec2(-2160, 100));
}

std::vector<Vec2> shakeTrace(uint64_t seed, bool snapping, Vec2& end)
{
    UiScene ui(seed);
    RectTransform& r = ui.rect();
    r.setAnchoredPosition({12, -7});
    std::vector<Vec2> trace;
    ui.tweens.shakeAnchored(r, 3, 10, 5, 90, snapping, false).onUpdate([&] {
        trace.push_back(r.anchoredPosition());
    });
    // One second longer than the shake, so end is the position at rest and the callback is
    // finished with these locals.
    ui.engine.runFor(4);
    end = r.anchoredPosition();
    return trace;
}

TEST(UiTweens, ShakeStaysNearItsStartRepeatsWithTheSeedAndEndsAtTheStart)
{
    Vec2 end;
    std::vector<Vec2> trace = shakeTrace(7, true, end);
    EXPECT_EQ(end, Vec2(12, -7));
    ASSERT_GT(trace.size(), 8u);
    int moved = 0;
    for (Vec2 p : trace) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        // Rounding shifts each axis by up to 0.5, at most about 0.71 in length, hence 10.75 for a
        // strength of 10.
        EXPECT_LE((p - Vec2(12, -7)).length(), 10.75f); // the strength, and rounding
        moved += p != Vec2(12, -7);
    }
    EXPECT_GT(moved, static_cast<int>(trace.size()) / 2);

    Vec2 again;
    EXPECT_EQ(shakeTrace(7, true, again), trace) << "the same seed shakes the same";
    EXPECT_NE(shakeTrace(8, true, again), trace);
    std::vector<Vec2> smooth = shakeTrace(7, false, again);
    EXPECT_EQ(again, Vec2(12, -7));
    // One fractional x is enough to show that the whole numbers above come from snapping.
    EXPECT_TRUE(std::any_of(smooth.begin(), smooth.end(), [](Vec2 p) { return p.x != std::round(p.x); }));
}

TEST(UiTweens, FadesColoursAndGradients)
{
    UiScene ui;
    Text& label = ui.panel->addComponent<Text>();
    // A pulsing label: down to half opacity and back, four legs, ending opaque.
    label.setColor(Color(0.2f, 0.4f, 0.6f, 1));
    ui.tweens.fade(label, 0.5f, 0.5f).setLoops(4, LoopKind::Yoyo).setEase(Ease::Linear);
    ui.engine.runFor(0.25);
    EXPECT_FLOAT_EQ(label.color().a, 0.75f);
    EXPECT_FLOAT_EQ(label.color().r, 0.2f) << "a fade leaves the colour";
    ui.engine.runFor(0.5);
    // At 0.75 s the second leg is half done: 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(label.color().a, 0.75f) << "on the way back up";
    ui.engine.runFor(2);
    EXPECT_EQ(label.color(), Color(0.2f, 0.4f, 0.6f, 1));

    Image& picture = ui.engine.scene().createObject("Blink").addComponent<Image>();
    Gradient g{{Color::white(), 0}, {Color::red(), 0.5f}, {Color(0, 0, 1, 0), 1}};
    ui.tweens.gradient(picture, g, 1).setEase(Ease::Linear);
    ui.tweens.color(label, Color::yellow(), 1);
    ui.engine.runFor(0.5);
    // Linear ease at half time lands on the middle key, so the colour is exact.
    EXPECT_EQ(picture.color(), Color::red());
    ui.engine.runFor(0.5);
    EXPECT_EQ(picture.color(), Color(0, 0, 1, 0));
    EXPECT_EQ(label.color(), Color::yellow());
}

} // namespace
