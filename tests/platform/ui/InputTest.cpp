/*
 * Runs the input queue against small scenes built in code and checks what reaches components. Each
 * test queues presses, clicks, touches or text on the engine's Input and then steps the scene,
 * since delivery happens inside a frame and not in the call that queues. Results are read from the
 * hook trace, from counters raised by listeners, or from probe components that note what they see
 * in update(). The expected values therefore depend on how many frames are stepped between queuing
 * and checking.
 */
#include "platform/scene/Collider.h"
#include "platform/core/List.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "tests/platform/ui/UiTestObjects.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zq;
using zq::test::HookRecorder;
using zq::test::TestScene;

namespace {

// What a delivery case sets up: a UI object with a button, a recorder and a collider.
struct Target
{
    // The pointers are borrowed from the case's TestScene. The collider may be destroyed by setup,
    // so it is not read after that.
    GameObject* object;
    Button* button;
    HookRecorder* recorder;
    Collider* collider;
    int clicks = 0;
};

// One row of the table. Setup changes a working object in one way, and the flags say what still
// gets through.
struct DeliveryCase
{
    const char* name;
    std::function<void(Target&)> setup;
    // The two playerCan flags are compared with Input's whyNot answers, the other three with what
    // is really delivered. They can differ: with the recorder disabled the object may still be
    // tapped, but no touchDown is recorded.
    bool playerCanClick, buttonRaises, hooksArrive, playerCanTap, touchArrives;
};

// Queues the same four inputs for each row, so a row differs from the first only by its setup. The
// tile sits under a panel so that hiding a parent can be tried as well as hiding the object
// itself.
TEST(Input, DeliveryRules)
{
    const DeliveryCase cases[] = {
        {"shown and ready", [](Target&) {}, true, true, true, true, true},
        {"object hidden", [](Target& t) { t.object->setActive(false); }, false, false, false, false, false},
        {"parent hidden", [](Target& t) { t.object->parent()->setActive(false); }, false, false, false, false,
         false},
        // The button ignores the click; other components on the object still get their hooks.
        {"button not interactable", [](Target& t) { t.button->setInteractable(false); }, false, false, true,
         true, true},
        {"button disabled", [](Target& t) { t.button->setEnabled(false); }, false, false, true, true, true},
        {"recorder disabled", [](Target& t) { t.recorder->setEnabled(false); }, true, true, false, true,
         false},
        {"collider disabled", [](Target& t) { t.collider->setEnabled(false); }, true, true, true, false,
         false},
        {"no collider", [](Target& t) { t.collider->destroy(); }, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene ts;
        GameObject& canvas = test::makeCanvas(ts);
        GameObject& panel = test::makeUi(ts, "Panel", canvas);
        GameObject& g = test::makeUi(ts, "Tile", panel);
        Target t{&g, &g.addComponent<Button>(), &g.addComponent<HookRecorder>(), &g.addComponent<Collider>()};
        // The listener holds a reference to t, so t has to stay where it is while the scene runs.
        t.button->onClick.addListener([&t] { ++t.clicks; });
        ts.step(); // started
        c.setup(t);
        ts.step(); // a destroyed collider is gone
        EXPECT_EQ(Input::whyNotClickable(g).empty(), c.playerCanClick) << Input::whyNotClickable(g);
        EXPECT_EQ(Input::whyNotTouchable(g).empty(), c.playerCanTap) << Input::whyNotTouchable(g);

        // Drops what the two set-up frames recorded, so the counts below belong to the queued
        // input alone.
        ts.trace().clear();
        Input& in = Input::of(ts.engine());
        in.pointerDown(g);
        in.pointerUp(g);
        in.click(g);
        in.touchObject(g);
        EXPECT_EQ(ts.trace().count("Tile", "pointerClick"), 0) << "delivered before the frame";
        ts.step();
        EXPECT_EQ(t.clicks, c.buttonRaises ? 1 : 0);
        int hooks = c.hooksArrive ? 1 : 0;
        EXPECT_EQ(ts.trace().count("Tile", "pointerDown"), hooks);
        EXPECT_EQ(ts.trace().count("Tile", "pointerUp"), hooks);
        EXPECT_EQ(ts.trace().count("Tile", "pointerClick"), hooks);
        EXPECT_EQ(ts.trace().count("Tile", "touchDown"), c.touchArrives ? 1 : 0);
        // Input is delivered in the input phase, before the same frame's updates.
        auto frame = ts.trace().inFrame(ts.engine().frameCount());
        // With no pointer hooks the first entry of the frame would be something else or missing,
        // so the order is checked only where hooks are due.
        if (c.hooksArrive) {
            ASSERT_FALSE(frame.empty());
            EXPECT_EQ(frame.front(), "Tile.pointerDown");
        }
    }
}

// Whether an object may receive input is decided when the frame delivers it, not when it is
// queued. The click is queued while the button is visible and hidden before the step.
TEST(Input, ObjectHiddenAfterTheInputWasQueuedReceivesNothing)
{
    TestScene ts;
    GameObject& canvas = test::makeCanvas(ts);
    GameObject& g = test::makeUi(ts, "Ok", canvas);
    int clicks = 0;
    g.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    ts.step();
    Input::of(ts.engine()).click(g);
    g.setActive(false);
    ts.step();
    g.setActive(true);
    ts.step();
    EXPECT_EQ(clicks, 0); // and the click is not kept for later
}

TEST(Input, ClickListenersRunInOrderAndOneFailingDoesNotStopTheOthers)
{
    TestScene ts;
    GameObject& canvas = test::makeCanvas(ts);
    GameObject& panel = test::makeUi(ts, "Panel", canvas);
    // A sibling of the panel, not its child: the first listener hides the panel, and the button
    // must stay active.
    GameObject& g = test::makeUi(ts, "Ask", canvas);
    Button& b = g.addComponent<Button>();
    std::vector<std::string> ran;
    // Bound the way a scene file binds it: a method of an object, called through the registry.
    b.onClick.addPersistentListener({Ref<Object>(&panel), "Hide", {}});
    b.onClick.addListener([&] { ran.push_back("first"); });
    b.onClick.addListener([&] {
        // Noted before the throw, so the list shows that this listener was entered.
        ran.push_back("failing");
        List<int> empty;
        (void)empty[0];
    });
    b.onClick.addListener([&] { ran.push_back("last"); });
    ts.step();
    Input::of(ts.engine()).click(g);
    ts.step();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "failing", "last"}));
    // The exception does not leave step(). It ends up as a single error line.
    auto errors = ts.errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("IndexOutOfRange"), std::string::npos) << errors[0];
}

// Measures a press the way the game's press-gesture components do: game time while down.
class HoldProbe : public Component
{
public:
    float holdTime = 1;
    bool down = false;
    float downTime = 0;
    int longPresses = 0;
    // Stays -1 until a long press fires.
    long firedFrame = -1;

    void onPointerDown() override { down = true; }
    void onPointerUp() override
    {
        // Letting go clears the time, so two short presses never add up to a long one.
        down = false;
        downTime = 0;
    }
    void update() override
    {
        if (!down)
            return;
        downTime += static_cast<float>(engine().deltaTime());
        if (downTime >= holdTime) {
            ++longPresses;
            firedFrame = engine().frameCount();
            // Ends the press once it has fired. Otherwise a 3 s hold with a holdTime of 1 would
            // count again.
            down = false;
            downTime = 0;
        }
    }
};

// The press is delivered before the same frame's update, so that frame already counts: 27 held
// frames give 27/30 = 0.9 s, just short. At half speed 90 frames give 1.5 s and fire once.
TEST(Input, LongPressIsMeasuredInGameTime)
{
    const struct
    {
        const char* name;
        int heldFrames; // at 30 frames a second
        float timeScale;
        int longPresses;
    } cases[] = {
        {"released at 0.9 s", 27, 1, 0},
        {"held 3 s", 90, 1, 1},
        {"held 3 s at half speed", 90, 0.5f, 1},
        {"held 3 s with time stopped", 90, 0, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        TestScene ts(30);
        ts.use<HoldProbe>("HoldProbe");
        GameObject& canvas = test::makeCanvas(ts);
        GameObject& g = test::makeUi(ts, "Editor", canvas);
        HoldProbe& p = g.addComponent<HoldProbe>();
        ts.step();
        ts.engine().setTimeScale(c.timeScale);
        Input& in = Input::of(ts.engine());
        in.pointerDown(g);
        ts.step();
        long downFrame = ts.engine().frameCount();
        EXPECT_EQ(in.pressedObject(), &g);
        ts.step(c.heldFrames - 1);
        // Input counts from the frame of the press, one frame less than the probe's sum: 90 frames
        // at half speed give 89 / 30 * 0.5, about 1.48 s.
        EXPECT_NEAR(in.pressDuration(ts.engine()), (c.heldFrames - 1) / 30.0 * c.timeScale, 1e-6);
        in.pointerUp(g);
        ts.step();
        EXPECT_EQ(in.pressedObject(), nullptr);
        EXPECT_EQ(p.longPresses, c.longPresses);
        if (c.longPresses && c.timeScale == 1) { // fires on the frame at which 1 s is reached
            // The 30th update falls 29 frames after the press. One frame of slack allows for
            // rounding in the summed floats.
            EXPECT_NEAR(p.firedFrame - downFrame, 29, 1);
        }
    }
}

// Writes what the first touch looks like in each update, as a swipe detector reads it.
class TouchProbe : public Component
{
public:
    std::vector<std::string> seen;
    void update() override
    {
        Input& in = Input::of(engine());
        if (in.touchCount() == 0) {
            seen.push_back("none");
            return;
        }
        const Touch& t = in.touch(0);
        seen.push_back(std::string(touchPhaseName(t.phase)) + " " + formatNumber(t.position.x) + "," +
                       formatNumber(t.position.y) + " d" + formatNumber(t.deltaPosition.x));
    }
};

// Touch calls made together are played back one per frame, so no phase is lost to a reader that
// looks once per update.
TEST(Input, TouchPhasesOverFrames)
{
    TestScene ts;
    ts.use<TouchProbe>("TouchProbe");
    // There is no makeCanvas here to install the UI, so the test does it.
    installUi(ts.engine());
    TouchProbe& p = ts.make("Swipe").addComponent<TouchProbe>();
    Input& in = Input::of(ts.engine());
    ts.step();
    in.beginTouch({100, 50});
    in.moveTouch({130, 50});
    in.beginTouch({900, 900}); // a second finger: read as the first one moving
    in.endTouch({140, 60});
    // Four frames for the four queued events and two more that show the touch is gone after Ended.
    ts.step(6);
    in.beginTouch({10, 10});
    in.cancelTouch();
    in.moveTouch({20, 20}); // nothing is down any more: dropped
    ts.step(4);
    // The deltas are taken from the position before: 130 - 100 = 30, 900 - 130 = 770, 140 - 900 =
    // -760. A cancel keeps the last position.
    EXPECT_EQ(p.seen, (std::vector<std::string>{"none", "Began 100,50 d0", "Moved 130,50 d30",
                                                "Moved 900,900 d770", "Ended 140,60 d-760", "none", "none",
                                                "Began 10,10 d0", "Canceled 10,10 d0", "none", "none"}));
    EXPECT_THROW(in.touch(0), IndexOutOfRange);

    in.beginTouch({1, 2});
    // Began in the first frame, then Stationary in the two after it.
    ts.step(3);
    EXPECT_EQ(p.seen.back(), "Stationary 1,2 d0"); // a finger held still
    EXPECT_EQ(in.pointerPosition(), (Vec2{1, 2}));
}

TEST(Input, TypingAndSubmittingReachOnlyAnEditableField)
{
    TestScene ts;
    GameObject& canvas = test::makeCanvas(ts);
    GameObject& g = test::makeUi(ts, "Answer", canvas);
    InputField& f = g.addComponent<InputField>();
    int submits = 0;
    f.onSubmit.addListener([&] { ++submits; });
    ts.step();
    Input& in = Input::of(ts.engine());
    in.typeText(g, "vienna");
    in.submit(g);
    ts.step();
    EXPECT_EQ(f.text(), "vienna");
    EXPECT_EQ(submits, 1);

    f.setInteractable(false);
    EXPECT_FALSE(Input::whyNotTypable(g).empty());
    // Neither call throws on a field that is not interactable. The input is dropped and the old
    // text stays.
    in.typeText(g, "graz");
    in.submit(g);
    ts.step();
    EXPECT_EQ(f.text(), "vienna");
    EXPECT_EQ(submits, 1);
}

} // namespace
