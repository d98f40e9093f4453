// The hit test against the drawn picture: what a finger at a pixel lands on is what the renderer
// drew there, on screen canvases, on a canvas on a sign and on 3D objects; and the drags of a
// finger on the touch screen.

#include "platform/ar/DataSet.h"
#include "platform/ar/HeadlessAr.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ObjectTracker.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/Collider.h"
#include "platform/touch/ScreenHit.h"
#include "platform/touch/TouchScreen.h"
#include "platform/desktop/DesktopControls.h"
#include "platform/desktop/SignTray.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/DragEvents.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "tests/platform/touch/SignObjects.h"
#include "tests/platform/ui/UiTestObjects.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

// On the 1000 x 2000 screen (y up): a red button on the screen canvas at 100..300 x 1700..1800,
// a blue sheet that a panel sorted above it lays over its right half; a sign (held up in the middle
// of the screen when tracked) carrying a canvas with a green button at its centre; a yellow cube
// with a collider straight ahead, below the sign's picture.
struct Scenery
{
    TestScene ts;
    HeadlessAr ar = installHeadlessAr(ts.engine());
    GameObject* red = nullptr;
    GameObject* green = nullptr;
    GameObject* cube = nullptr;
    GameObject* sheet = nullptr;
    GameObject* signCanvas = nullptr;

    Scenery()
    {
        GameObject& canvas = makeCanvas(ts);
        red = &place(makeUi(ts, "Red", canvas), {0, 0}, {200, 1750}, {200, 100});
        red->addComponent<Image>().setColor({1, 0, 0, 1});
        red->addComponent<Button>();
        GameObject& top = ts.make("Top");
        makeRect(top);
        top.addComponent<Canvas>().setSortingOrder(1);
        sheet = &place(makeUi(ts, "Sheet", top), {0, 0}, {300, 1750}, {200, 100});
        sheet->addComponent<Image>().setColor({0, 0, 1, 1});

        GameObject& sign = makeSign(ar, "sign_a", 255);
        // A card on the sign, as the demo's: turned onto the sign's face, 500 units across 0.15 m.
        signCanvas = &ts.make("Card", &sign);
        RectTransform& card = makeRect(*signCanvas);
        card.setLocalRotation(Quat::euler({90, 0, 0}));
        card.setLocalScale({0.0003f, 0.0003f, 0.0003f});
        card.setSizeDelta({500, 500});
        signCanvas->addComponent<Canvas>();
        green = &place(makeUi(ts, "Green", *signCanvas), {0.5f, 0.5f}, {0, 0}, {200, 100});
        green->addComponent<Image>().setColor({0, 1, 0, 1});
        green->addComponent<Button>();

        cube = &ts.make("Cube");
        cube->transform().setPosition({0, -1, 5});
        cube->addComponent<Collider>();
        auto& mesh = cube->addComponent<MeshRenderer>();
        mesh.setMesh(BuiltInMesh::Quad);
        auto material = std::make_shared<Material>();
        material->color = {1, 1, 0, 1};
        mesh.setMaterial(material);

        FrameRenderer::install(ts.engine(), nullptr);
        ts.step();
    }

    // The colour drawn at a screen pixel (origin lower left).
    std::string drawnAt(Vec2 p)
    {
        const Framebuffer& fb = FrameRenderer::find(ts.engine())->currentFrame();
        const std::uint8_t* px = fb.row(fb.height() - 1 - int(p.y)) + 4 * int(p.x);
        auto on = [](std::uint8_t v) { return v > 200; };
        if (on(px[0]) && !on(px[1]) && !on(px[2]))
            return "red";
        if (!on(px[0]) && on(px[1]) && !on(px[2]))
            return "green";
        if (!on(px[0]) && !on(px[1]) && on(px[2]))
            return "blue";
        if (on(px[0]) && on(px[1]) && !on(px[2]))
            return "yellow";
        return "other";
    }

    std::string hitAt(Vec2 p)
    {
        const ScreenHit h = zq::hitAt(ts.engine(), p);
        return h.target ? h.target->name() : h.collider ? h.collider->name() : "-";
    }
};

TEST(ScreenHit, AFingerLandsOnWhatIsDrawnThere)
{
    const float f = 1000 / std::tan(30 * kDeg2Rad);
    const Vec2 cubeAt{500, 1000 - f / 5};
    struct Case
    {
        const char* name;
        std::function<void(Scenery&)> setup;
        Vec2 point;
        const char* hit;
        const char* colour;
    } cases[] = {
        {"a button on the screen", {}, {150, 1750}, "Red", "red"},
        {"covered by a canvas sorted above", {}, {250, 1750}, "Sheet", "blue"},
        {"a hidden cover lets it through", [](Scenery& t) { t.sheet->setActive(false); }, {250, 1750}, "Red",
         "red"},
        {"the 3D object off the UI", {}, cubeAt, "Cube", "yellow"},
        {"the sign's card while the sign is tracked",
         [](Scenery& t) { t.ar.recogniser.showSign("sign_a"); }, {500, 1000}, "Green", "green"},
        {"the card beside its button", [](Scenery& t) { t.ar.recogniser.showSign("sign_a"); }, {700, 1000},
         "-", "other"},
        {"a card switched off", [](Scenery& t) {
             t.ar.recogniser.showSign("sign_a");
             t.signCanvas->getComponent<Canvas>()->setEnabled(false);
         },
         {500, 1000}, "-", "other"},
        {"no card on a sign out of view", {}, {500, 1000}, "-", "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenery t;
        if (c.setup)
            c.setup(t);
        t.ts.step();
        EXPECT_EQ(t.hitAt(c.point), c.hit);
        EXPECT_EQ(t.drawnAt(c.point), c.colour);
    }
}

TEST(ScreenHit, AnObjectIsAimedAtItsDrawnCentreOrRefusedWithTheReason)
{
    Scenery t;
    auto& ts = t.ts;
    auto& ar = t.ar;
    GameObject *green = t.green, *cube = t.cube, *red = t.red, *sheet = t.sheet;
    auto drawnAt = [&](Vec2 p) { return t.drawnAt(p); };
    ar.recogniser.showSign("sign_a");
    ts.step();
    // The card's button is drawn where the hit test aims: the sign's middle.
    Aim a = aimAt(ts.engine(), *green);
    ASSERT_TRUE(a.point) << a.why;
    EXPECT_NEAR(a.point->x, 500, 1);
    EXPECT_NEAR(a.point->y, 1000, 1);
    EXPECT_EQ(drawnAt(*a.point), "green");
    a = aimAt(ts.engine(), *cube);
    ASSERT_TRUE(a.point) << a.why;
    EXPECT_EQ(drawnAt(*a.point), "yellow");

    // The red button's centre is under the sheet.
    a = aimAt(ts.engine(), *red);
    EXPECT_FALSE(a.point);
    EXPECT_EQ(a.coveredBy, sheet);
    EXPECT_EQ(a.why, "/Canvas/Red is covered by /Top/Sheet, which would take a touch at (200, 1750)");

    ar.recogniser.hideSign("sign_a");
    ts.step();
    EXPECT_EQ(aimAt(ts.engine(), *green).why, "/sign_a/Card/Green is on a sign that the camera does not see");
    red->setActive(false);
    EXPECT_EQ(aimAt(ts.engine(), *red).why, "/Canvas/Red is not shown");
}

// Counts the drags it gets, and where the pointer was at each.
class DragCounter : public Component, public DragHandler
{
public:
    std::vector<std::string> seen;
    void onBeginDrag() override { seen.push_back("begin " + at()); }
    void onDrag() override { seen.push_back("drag " + at()); }
    void onEndDrag() override { seen.push_back("end " + at()); }
    void onPointerDown() override { seen.push_back("down"); }
    void onPointerUp() override { seen.push_back("up"); }
    void onPointerClick() override { seen.push_back("click"); }

private:
    std::string at()
    {
        const Vec2 p = Input::of(engine()).pointerPosition();
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
};

TEST(TouchScreen, AFingerThatMovesDragsWhatTakesDragsAndGivesUpThePressOfAnother)
{
    Scenery t;
    auto& ts = t.ts;
    TouchScreen& finger = TouchScreen::of(ts.engine());
    // The red button lies on a panel that takes drags (as a list does).
    GameObject& canvas = *ts.scene().findPath("/Canvas");
    GameObject& list = place(makeUi(ts, "List", canvas), {0, 0}, {500, 500}, {400, 400});
    list.addComponent<Image>();
    auto& listDrags = list.addComponent<DragCounter>();
    GameObject& row = place(makeUi(ts, "Row", list), {0.5f, 0.5f}, {0, 0}, {200, 100});
    row.addComponent<Image>();
    auto& rowPresses = row.addComponent<DragCounter>();
    ts.step();

    // Less than 10 px: a tap on the row, and no drag.
    finger.press({500, 500});
    ts.step();
    finger.move({505, 505});
    finger.flush();
    ts.step();
    finger.release({505, 505});
    ts.step();
    EXPECT_EQ(rowPresses.seen, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(listDrags.seen.empty());

    // Further: the row takes drags itself, so it gets them, and still its click when the finger
    // lifts over it.
    rowPresses.seen.clear();
    finger.press({500, 500});
    ts.step();
    for (Vec2 p : {Vec2{520, 500}, Vec2{540, 500}, Vec2{510, 500}}) {
        finger.move(p);
        finger.flush();
        ts.step();
    }
    finger.release({510, 500});
    ts.step();
    EXPECT_EQ(rowPresses.seen, (std::vector<std::string>{"down", "begin 520,500", "drag 520,500", "drag 540,500",
                                                          "drag 510,500", "up", "click", "end 510,500"}));

    // A row that does not take drags: the list does, and the row's press is given up.
    row.getComponent<DragCounter>()->setEnabled(false);
    auto& plain = row.addComponent<Button>();
    int clicks = 0;
    plain.onClick.addListener([&] { ++clicks; });
    finger.press({500, 500});
    ts.step();
    finger.move({500, 560});
    finger.flush();
    ts.step();
    finger.move({500, 500});
    finger.flush();
    ts.step();
    finger.release({500, 500});
    ts.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(listDrags.seen, (std::vector<std::string>{"begin 500,560", "drag 500,560", "drag 500,500", "end 500,500"}));
    EXPECT_EQ(Input::of(ts.engine()).pressedObject(), nullptr);
}

// A finger down at from, moved to to in four steps (a frame each), and lifted there.
void dragFinger(TestScene& ts, Vec2 from, Vec2 to)
{
    TouchScreen& finger = TouchScreen::of(ts.engine());
    finger.press(from);
    ts.step();
    for (int i = 1; i <= 4; ++i) {
        finger.move(from + (to - from) * (i / 4.0f));
        finger.flush();
        ts.step();
    }
    finger.release(to);
    ts.step();
}

TEST(TouchScreen, ADragScrollsAListWithinItsEdgesAndClicksNoEntry)
{
    // A list 500 high at the screen's middle showing the top of a column 1500 high; an entry
    // button at the column's top.
    TestScene ts;
    GameObject& canvas = makeCanvas(ts);
    GameObject& view = place(makeUi(ts, "List", canvas), {0.5f, 0.5f}, {0, 0}, {400, 500});
    view.addComponent<Image>();
    GameObject& column = place(makeUi(ts, "Column", view), {0.5f, 1}, {0, -750}, {400, 1500});
    auto& list = view.addComponent<ScrollRect>();
    list.content = Ref<RectTransform>(static_cast<RectTransform&>(column.transform()));
    GameObject& entry = place(makeUi(ts, "Entry", column), {0.5f, 1}, {0, -50}, {400, 100});
    entry.addComponent<Image>();
    int clicks = 0;
    entry.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    ts.step();
    ASSERT_FLOAT_EQ(list.verticalNormalizedPosition(), 1);
    auto drag = [&](Vec2 from, Vec2 to) { dragFinger(ts, from, to); };
    // Up by 300 from the entry: the drag starts at the first move (75 px), the column follows
    // from there.
    drag({500, 1200}, {500, 1500});
    EXPECT_NEAR(column.transform().position().y, 500 + 300 - 75, 0.01);
    EXPECT_NEAR(list.verticalNormalizedPosition(), 0.775, 1e-5);
    EXPECT_EQ(clicks, 0);
    drag({500, 800}, {500, 1900}); // 825 more: only 775 are left
    EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 0);
    drag({500, 1100}, {500, 1105}); // a tap, not a drag: the entry is scrolled away, nothing clicked
    EXPECT_EQ(clicks, 0);
    list.setVerticalNormalizedPosition(1);
    ts.step();
    drag({500, 1200}, {500, 1204});
    EXPECT_EQ(clicks, 1);
}

TEST(TouchScreen, TheWindowsMouseTypesIntoAFieldOnASignsCard)
{
    // The typed answer of a step sits on the sign: the mouse reaches it as a finger would.
    Scenery t;
    GameObject& field = place(makeUi(t.ts, "Field", *t.signCanvas), {0.5f, 0.5f}, {0, -150}, {300, 100});
    field.addComponent<Image>();
    auto& f = field.addComponent<InputField>();
    int submitted = 0;
    f.onSubmit.addListener([&] { ++submitted; });
    t.ar.recogniser.showSign("sign_a");
    t.ts.step();
    const Aim aim = aimAt(t.ts.engine(), field);
    ASSERT_TRUE(aim.point) << aim.why;

    // The screen at half size over a 100 pixel tray: window y = (2000 - screen y) / 2.
    const WindowLayout layout{500, 1100, 1000, 2000, 100};
    SignTray tray{{}};
    DesktopControls controls(t.ts.engine(), tray, nullptr);
    const int x = int(aim.point->x / 2), y = int((2000 - aim.point->y) / 2);
    controls.handle(WindowEvent(WindowEvent::Kind::MouseDown, x, y), layout);
    controls.handle(WindowEvent(WindowEvent::Kind::MouseUp, x, y), layout);
    ASSERT_TRUE(controls.typing());
    WindowEvent text(WindowEvent::Kind::Text);
    text.text = "Благовест";
    controls.handle(text, layout);
    WindowEvent enter(WindowEvent::Kind::Key);
    enter.key = WindowKey::Enter;
    controls.handle(enter, layout);
    t.ts.step(3);
    EXPECT_EQ(f.text(), "Благовест");
    EXPECT_EQ(submitted, 1);
}

// A list on a sign's card follows the finger on the screen as one on the screen does: the card's
// units are not screen pixels (500 of them are 0.15 m of the sign).
TEST(TouchScreen, ADragScrollsAListOnASignsCardWithTheFinger)
{
    Scenery t;
    auto& ts = t.ts;
    GameObject& view = place(makeUi(ts, "List", *t.signCanvas), {0.5f, 0.5f}, {0, 0}, {400, 400});
    view.addComponent<Image>();
    GameObject& column = place(makeUi(ts, "Column", view), {0.5f, 1}, {0, -600}, {400, 1200});
    auto& list = view.addComponent<ScrollRect>();
    list.content = Ref<RectTransform>(static_cast<RectTransform&>(column.transform()));
    GameObject& entry = place(makeUi(ts, "Entry", column), {0.5f, 1}, {0, -150}, {300, 100});
    entry.addComponent<Image>();
    entry.addComponent<Button>();
    t.ar.recogniser.showSign("sign_a");
    ts.step();
    const Aim before = aimAt(ts.engine(), entry);
    ASSERT_TRUE(before.point) << before.why;
    dragFinger(ts, {500, 950}, {500, 1010});
    const Aim after = aimAt(ts.engine(), entry);
    ASSERT_TRUE(after.point) << after.why;
    // The drag begins at the first move (15 pixels); the entry follows the finger from there.
    EXPECT_NEAR(after.point->y - before.point->y, 60 - 15, 2);
    EXPECT_NEAR(after.point->x, before.point->x, 1);
}

} // namespace
} // namespace zq::test
