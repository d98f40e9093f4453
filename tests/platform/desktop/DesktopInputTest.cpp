// What a mouse on the window's screen does to the game: which UI object a press lands on, the
// pointer events and touches it becomes, taps on 3D objects; and the window's keys, typing, the
// help and the tray of signs.

#include "platform/ar/ScriptedRecogniser.h"
#include "platform/desktop/DesktopControls.h"
#include "platform/desktop/SignTray.h"
#include "platform/desktop/SimulatedCamera.h"
#include "platform/scene/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/touch/ScreenHit.h"
#include "platform/touch/TouchScreen.h"
#include "tests/platform/ui/UiTestObjects.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

// On a 1000 x 2000 screen (y up): the lower half is a panel holding a button with a label
// (300..700 x 200..400) and an input field (300..700 x 600..800); a badge on a second canvas
// above it covers the button's upper right corner (650..750 x 350..450); a see-through glass
// that takes no presses covers everything; a scroll list at 800..1000 x 1200..1400 shows a row
// taller than itself. Above the panel a cube with a collider sits straight ahead of the camera.
struct DesktopInput : ::testing::Test
{
    TestScene ts;
    GameObject* go = nullptr;
    GameObject* field = nullptr;
    GameObject* cube = nullptr;

    DesktopInput()
    {
        ts.use<HookRecorder>("HookRecorder");
        GameObject& canvas = makeCanvas(ts);
        GameObject& panel = place(makeUi(ts, "Panel", canvas), {0, 0}, {1, 0.5f}, {0, 0}, {0, 0});
        panel.addComponent<Image>();
        go = &place(makeUi(ts, "Go", panel), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {400, 200});
        go->addComponent<Image>();
        go->addComponent<Button>();
        go->addComponent<HookRecorder>();
        place(makeUi(ts, "Label", *go), {0, 0}, {1, 1}, {0, 0}, {0, 0}).addComponent<Text>().setText("Go");
        field = &place(makeUi(ts, "Field", panel), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {400, 200});
        field->addComponent<Image>();
        field->addComponent<InputField>();
        GameObject& list =
            place(makeUi(ts, "List", canvas), {0.9f, 0.65f}, {0.9f, 0.65f}, {0, 0}, {200, 200});
        list.addComponent<Image>();
        list.addComponent<ScrollRect>();
        place(makeUi(ts, "Row", list), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 600}).addComponent<Image>();
        place(makeUi(ts, "Glass", canvas), {0, 0}, {1, 1}, {0, 0}, {0, 0})
            .addComponent<Image>()
            .setRaycastTarget(false);

        GameObject& overlay = ts.make("Overlay");
        makeRect(overlay);
        overlay.addComponent<Canvas>().setSortingOrder(1);
        place(makeUi(ts, "Badge", overlay), {0, 0}, {0, 0}, {700, 400}, {100, 100}).addComponent<Image>();

        cube = &ts.make("Cube");
        cube->transform().setPosition({0, 1.5f, 5});
        cube->addComponent<Collider>();
        cube->addComponent<HookRecorder>();
        ts.step();
        ts.trace().clear();
    }

    // The pointer and touch hooks received, in order (the frame hooks left out).
    std::vector<std::string> presses()
    {
        std::vector<std::string> out;
        for (const std::string& t : ts.trace().texts())
            if (t.find("pointer") != std::string::npos || t.find("touch") != std::string::npos)
                out.push_back(t);
        return out;
    }

    std::string hitAt(Vec2 p)
    {
        ScreenHit h = zq::hitAt(ts.engine(), p);
        if (!h.graphic)
            return "-";
        return h.graphic->path() + " -> " + h.target->path();
    }
};

TEST_F(DesktopInput, APressLandsOnTheTopmostGraphicAndGoesToWhatHandlesIt)
{
    struct Case
    {
        Vec2 point;
        const char* hit;
    };
    const Case cases[] = {
        {{500, 300}, "/Canvas/Panel/Go/Label -> /Canvas/Panel/Go"}, // the label speaks for its button
        {{690, 390}, "/Overlay/Badge -> /Overlay/Badge"},           // the canvas sorted later is on top
        {{320, 210}, "/Canvas/Panel/Go/Label -> /Canvas/Panel/Go"},
        {{100, 100}, "/Canvas/Panel -> /Canvas/Panel"}, // nothing handles it: the graphic itself
        {{500, 700}, "/Canvas/Panel/Field -> /Canvas/Panel/Field"},
        {{900, 1300}, "/Canvas/List/Row -> /Canvas/List"},
        {{900, 1550}, "-"}, // the row runs on outside the list's viewport, where it is not shown
        {{500, 1500}, "-"}, // the glass takes no presses
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitAt(c.point), c.hit) << c.point.x << ", " << c.point.y;
}

TEST_F(DesktopInput, PressAndReleaseAreTouchesAndPointerEventsAndAClickOnlyOverTheSameObject)
{
    TouchScreen& bridge = TouchScreen::of(ts.engine());
    Input& in = Input::of(ts.engine());
    bridge.press({500, 300});
    ts.step();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.pressedObject(), go);
    bridge.move({503, 303});
    bridge.move({505, 305}); // moves gathered in one frame are one move
    bridge.flush();
    ts.step();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).position, Vec2(505, 305));
    EXPECT_EQ(in.pointerPosition(), Vec2(505, 305));
    bridge.release({505, 305});
    ts.step();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(presses(), (std::vector<std::string>{"Go.pointerDown", "Go.pointerUp", "Go.pointerClick"}));

    // Slid off the button before the release: no click.
    ts.trace().clear();
    bridge.press({500, 300});
    bridge.release({100, 100});
    ts.step(3);
    EXPECT_EQ(presses(), (std::vector<std::string>{"Go.pointerDown", "Go.pointerUp"}));

    // Off the UI the touch goes to the 3D object on the camera's ray.
    ts.trace().clear();
    bridge.press({500, 1520});
    bridge.release({500, 1520});
    ts.step(2);
    EXPECT_EQ(presses(), std::vector<std::string>{"Cube.touchDown"});
}

struct Controls : DesktopInput
{
    // The 1000 x 2000 screen at half size over a 100 pixel tray.
    WindowLayout layout{500, 1100, 1000, 2000, 100};
    std::shared_ptr<ScriptedRecogniser> recogniser = std::make_shared<ScriptedRecogniser>();
    SimulatedCamera camera{nullptr, recogniser.get()};
    SignTray tray{
        {{"sign_a", std::make_shared<const Texture>("sign_a", 2, 2, std::vector<std::uint8_t>(16, 9))},
         {"sign_b", std::make_shared<const Texture>("sign_b", 2, 2, std::vector<std::uint8_t>(16, 99))}}};
    DesktopControls controls{ts.engine(), tray, &camera};

    void send(WindowEvent::Kind k, int x = 0, int y = 0) { controls.handle(WindowEvent(k, x, y), layout); }
    void key(WindowKey k)
    {
        WindowEvent e(WindowEvent::Kind::Key);
        e.key = k;
        controls.handle(e, layout);
    }
    void text(const std::string& t)
    {
        WindowEvent e(WindowEvent::Kind::Text);
        e.text = t;
        controls.handle(e, layout);
    }
    void clickWindow(int x, int y)
    {
        send(WindowEvent::Kind::MouseDown, x, y);
        send(WindowEvent::Kind::MouseUp, x, y);
    }
};

TEST_F(Controls, KeysGoToTheGameExceptWhileTheHelpShows)
{
    key(WindowKey::F2);
    ts.step();
    EXPECT_TRUE(ts.engine().keyDown(Key::F2));
    key(WindowKey::Help);
    EXPECT_TRUE(controls.helpShown());
    key(WindowKey::F3); // only hides the help
    ts.step();
    EXPECT_FALSE(controls.helpShown());
    EXPECT_FALSE(ts.engine().keyDown(Key::F3));
    key(WindowKey::Help);
    clickWindow(250, 850); // on the button: only hides the help
    ts.step(2);
    EXPECT_FALSE(controls.helpShown());
    EXPECT_TRUE(presses().empty());
    key(WindowKey::Back);
    key(WindowKey::Escape);
    ts.step();
    EXPECT_TRUE(ts.engine().keyDown(Key::Back));
    EXPECT_TRUE(ts.engine().keyDown(Key::Escape));

    send(WindowEvent::Kind::FocusLost);
    ts.step();
    EXPECT_FALSE(ts.engine().focused());
    send(WindowEvent::Kind::FocusGained);
    ts.step();
    EXPECT_TRUE(ts.engine().focused());
    send(WindowEvent::Kind::Close);
    EXPECT_TRUE(ts.engine().quitRequested());
}

TEST_F(Controls, TypingGoesIntoTheFieldPressedLast)
{
    auto& f = *field->getComponent<InputField>();
    int submitted = 0;
    f.onSubmit.addListener([&] { ++submitted; });
    text("ignored"); // no field pressed yet
    clickWindow(250, 650);
    EXPECT_TRUE(controls.typing());
    text("при");
    text("вет"); // in the same frame as the first part
    ts.step();
    EXPECT_EQ(f.text(), "привет");
    key(WindowKey::Back); // a whole character, not a byte
    ts.step();
    EXPECT_EQ(f.text(), "приве");
    EXPECT_FALSE(ts.engine().keyDown(Key::Back));
    key(WindowKey::Enter);
    ts.step();
    EXPECT_EQ(submitted, 1);
    EXPECT_FALSE(controls.typing());
    EXPECT_FALSE(ts.engine().keyDown(Key::Enter));
    key(WindowKey::Enter); // now the game's key
    ts.step();
    EXPECT_TRUE(ts.engine().keyDown(Key::Enter));
}

TEST_F(Controls, ASignInTheTrayIsHeldUpAndTakenAwayOneAtATime)
{
    auto slots = tray.slots(layout.tray().width, layout.tray().height);
    ASSERT_EQ(slots.size(), 2u);
    auto clickSlot = [&](size_t i) {
        clickWindow(layout.tray().x + slots[i].x + 2, layout.tray().y + slots[i].y + 2);
    };
    clickSlot(0);
    EXPECT_TRUE(controls.held(0));
    EXPECT_TRUE(recogniser->inView("sign_a"));
    clickSlot(1);
    EXPECT_FALSE(controls.held(0));
    EXPECT_TRUE(controls.held(1));
    EXPECT_FALSE(recogniser->inView("sign_a"));
    EXPECT_TRUE(recogniser->inView("sign_b"));
    clickSlot(1);
    EXPECT_FALSE(controls.held(1));
    EXPECT_FALSE(recogniser->inView("sign_b"));
    // Between the slots nothing happens.
    clickWindow(layout.tray().x + 1, layout.tray().y + 1);
    EXPECT_FALSE(controls.held(0) || controls.held(1));
}

} // namespace
} // namespace zq::test
