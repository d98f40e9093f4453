/*
 * Runs the UI script commands against a scene built in code, without a quest or a script file. A
 * Fixture builds the scene and a FakeRunner, which looks a command up by its first word, runs it
 * and counts the frames it asks for. The tests check that an impossible action throws before a
 * frame runs, with a message giving the reason, and that a possible one reaches the right object
 * in a known number of frames. Fixture steps made directly on the scene are not in that count.
 */
#include "app/UiCommands.h"
#include "app/ScriptCommands.h"
#include "platform/scene/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "tests/platform/ui/UiTestObjects.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zq;
using zq::app::RunnerContext;
using zq::app::ScriptError;
using zq::app::ScriptLine;
using zq::test::HookRecorder;
using zq::test::TestScene;

namespace {

// Just enough of the runner to run UI commands against a scene built in code.
class FakeRunner : public RunnerContext
{
public:
    // Fills the command table that run() searches, so each test uses the real UI commands.
    explicit FakeRunner(TestScene& ts) : ts_(ts) { app::addUiCommands(commands_); }

    Engine& engine() override { return ts_.engine(); }
    std::ostream& out() override { return out_; }
    void runFrames(int n) override
    {
        ts_.step(n);
        frames += n;
    }
    void runSeconds(double s) override
    {
        // The engine decides how many frames the seconds take, so they are counted by the
        // difference in its frame number.
        long before = ts_.engine().frameCount();
        ts_.engine().runFor(s);
        frames += int(ts_.engine().frameCount() - before);
    }
    GameObject& object(const ScriptLine& l, const std::string& path) override
    {
        if (GameObject* g = ts_.scene().findPath(path))
            return *g;
        throw app::scriptError(l, "no object " + path);
    }
    // A hidden object fails with a ScriptError just as a missing one does, only with another
    // message.
    GameObject& visibleObject(const ScriptLine& l, const std::string& path) override
    {
        GameObject& g = object(l, path);
        if (!g.activeInHierarchy())
            throw app::scriptError(l, path + " is hidden");
        return g;
    }
    bool verbose() const override { return false; }

    // Runs one script line, given as words.
    void run(std::vector<std::string> words)
    {
        ScriptLine l;
        // File and number appear in front of each error message as "test.play:1: ", which the
        // message test relies on.
        l.file = "test.play";
        l.number = 1;
        l.words = std::move(words);
        // The first word is the whole command name, even with a space in it, as in "expect
        // picture".
        const auto* c = commands_.find(l.words[0]);
        ASSERT_NE(c, nullptr) << l.words[0];
        c->run(*this, l);
    }

    // Frames run by commands since the fixture was built.
    int frames = 0;

private:
    TestScene& ts_;
    app::ScriptCommands commands_;
    std::ostringstream out_;
};

// The runner keeps a reference to ts, so ts has to be declared before it. The click listener
// captures this, so a Fixture must not be copied or moved.
struct Fixture
{
    TestScene ts;
    FakeRunner runner{ts};
    GameObject* ok;
    GameObject* tile;
    GameObject* field;
    int clicks = 0;

    Fixture()
    {
        // On the 1000 x 2000 screen: the button at 200..400 x 950..1050, the field at
        // 600..800 x 950..1050; the tile straight ahead of the camera, at the screen's centre.
        GameObject& canvas = test::makeCanvas(ts);
        // Both anchors at 0.3 of 1000 and 0.5 of 2000 put the centre at (300, 1000). A size of 200
        // x 100 around it gives the range above.
        ok = &test::place(test::makeUi(ts, "Ok", canvas), {0.3f, 0.5f}, {0, 0}, {200, 100});
        ok->addComponent<Image>();
        ok->addComponent<Button>().onClick.addListener([this] { ++clicks; });
        ok->addComponent<HookRecorder>();
        field = &test::place(test::makeUi(ts, "Answer", canvas), {0.7f, 0.5f}, {0, 0}, {200, 100});
        field->addComponent<Image>();
        field->addComponent<InputField>();
        tile = &ts.make("Tile");
        tile->transform().setPosition({0, 0, 5});
        tile->addComponent<Collider>();
        tile->addComponent<HookRecorder>();
        // Starts the components. It steps the scene directly, so runner.frames is still 0
        // afterwards.
        ts.step();
    }
};

// Each row breaks one thing a command needs. No frame is stepped between setup and command, so the
// command has to judge the scene as it stands at that moment.
TEST(UiCommands, WhatAPlayerCannotDoIsAScriptError)
{
    const struct
    {
        const char* name;
        std::function<void(Fixture&)> setup;
        std::vector<std::string> line;
    } cases[] = {
        {"click hidden", [](Fixture& f) { f.ok->setActive(false); }, {"click", "/Canvas/Ok"}},
        {"click no button", [](Fixture&) {}, {"click", "/Canvas/Answer"}},
        {"click not interactable",
         [](Fixture& f) { f.ok->getComponent<Button>()->setInteractable(false); },
         {"click", "/Canvas/Ok"}},
        {"longpress non-UI object", [](Fixture&) {}, {"longpress", "/Tile", "1"}},
        {"type without input field", [](Fixture&) {}, {"type", "/Canvas/Ok", "x"}},
        {"submit disabled field",
         [](Fixture& f) { f.field->getComponent<InputField>()->setEnabled(false); },
         {"submit", "/Canvas/Answer"}},
        {"tap without collider", [](Fixture&) {}, {"tap", "/Canvas/Ok"}},
        {"tap disabled collider",
         [](Fixture& f) { f.tile->getComponent<Collider>()->setEnabled(false); },
         {"tap", "/Tile"}},
        {"touch off screen", [](Fixture&) {}, {"touch", "1001", "5"}},
        // Where a person could not press it: the error names why, and nothing is touched.
        {"click graphic takes no touches",
         [](Fixture& f) { f.ok->getComponent<Image>()->setRaycastTarget(false); },
         {"click", "/Canvas/Ok"}},
        {"tap covered by UI",
         [](Fixture& f) {
             GameObject& canvas = *f.ts.scene().findPath("/Canvas");
             // 50 x 50 at the screen's centre, right over the point where the tile would be
             // touched.
             test::place(test::makeUi(f.ts, "Glass", canvas), {0.5f, 0.5f}, {0, 0}, {50, 50}).addComponent<Image>();
         },
         {"tap", "/Tile"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.setup(f);
        f.ts.trace().clear();
        EXPECT_THROW(f.runner.run(c.line), ScriptError);
        // No frame ran, so the refusal came before any input could be delivered.
        EXPECT_EQ(f.runner.frames, 0);
        EXPECT_EQ(f.clicks, 0);
        // Counted over all objects, so a touch that went to the wrong one would show too.
        EXPECT_EQ(f.ts.trace().ofHook("touchDown").size(), 0u);
    }
}

// Compares the whole message, because a script's writer has only this text to find out what is in
// the way.
TEST(UiCommands, WhyAPersonCouldNotPressItIsSaid)
{
    const struct
    {
        std::function<void(Fixture&)> setup;
        std::vector<std::string> line;
        const char* message;
    } cases[] = {
        {[](Fixture& f) {
             GameObject& canvas = *f.ts.scene().findPath("/Canvas");
             // Same anchor as the button and made after it, so it lies on top at the button's
             // centre, (300, 1000).
             test::place(test::makeUi(f.ts, "Sheet", canvas), {0.3f, 0.5f}, {0, 0}, {50, 50}).addComponent<Image>();
         },
         {"click", "/Canvas/Ok"},
         "/Canvas/Ok is covered by /Canvas/Sheet, which would take a touch at (300, 1000)"},
        {[](Fixture& f) { static_cast<RectTransform&>(f.ok->transform()).setAnchoredPosition({-500, 0}); },
         {"click", "/Canvas/Ok"},
         "/Canvas/Ok is off the screen: its centre (-200, 1000) is outside the 1000 x 2000 screen"},
        {[](Fixture& f) { static_cast<RectTransform&>(f.ok->transform()).setSizeDelta({0, 100}); },
         {"click", "/Canvas/Ok"},
         "/Canvas/Ok has no size on the screen (0 x 100 px)"},
        {[](Fixture& f) {
             GameObject& front = f.ts.make("Front");
             // At depth 3 on the same line of sight as the tile at depth 5, so the camera's ray
             // meets this collider first.
             front.transform().setPosition({0, 0, 3});
             front.addComponent<Collider>();
         },
         {"tap", "/Tile"},
         "/Tile is behind /Front, which would take a touch at (500, 1000)"},
    };
    for (const auto& c : cases) {
        Fixture f;
        c.setup(f);
        // Lets the new objects start and the layout settle before the command looks at them.
        f.ts.step();
        try {
            f.runner.run(c.line);
            // Reached only if the command was accepted. The expected message tells which row it
            // was.
            ADD_FAILURE() << c.message;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("test.play:1: ") + c.message);
        }
    }
}

// Each command runs the frames it needs itself, so results can be checked right after it returns
// without another step.
TEST(UiCommands, CommandsDeliverTheirInputInTheFramesTheyRun)
{
    Fixture f;
    f.runner.run({"click", "/Canvas/Ok"});
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.runner.frames, 2); // the finger down in one frame, up in the next

    f.runner.run({"longpress", "/Canvas/Ok", "2"});
    EXPECT_EQ(f.clicks, 2); // releasing over the button is also a click
    // The click's 2, then one frame down, 2 s at 30 frames a second = 60 held, and one up: 64 in
    // all.
    EXPECT_EQ(f.runner.frames, 2 + 1 + 60 + 1);
    auto hooks = f.ts.trace().ofHook("pointerDown");
    // One from the click and one from the long press, which presses the button only once however
    // long it is held.
    EXPECT_EQ(hooks.size(), 2u);

    // The text is a single word of the script line, so its space arrives unchanged.
    f.runner.run({"type", "/Canvas/Answer", "two words"});
    EXPECT_EQ(f.field->getComponent<InputField>()->text(), "two words");

    f.runner.run({"tap", "/Tile"});
    EXPECT_EQ(f.ts.trace().count("Tile", "touchDown"), 1);

    // Typing and tapping ran frames as well, so the swipe is measured from here.
    int before = f.runner.frames;
    f.runner.run({"swipe", "100", "100", "400", "100", "0.1"});
    EXPECT_EQ(f.runner.frames - before, 1 + 3 + 1); // down, three moves at 30 fps, up
    // No frame has run since the finger was lifted, so the ended touch can still be read, at the
    // swipe's end point.
    EXPECT_EQ(Input::of(f.ts.engine()).touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::of(f.ts.engine()).touch(0).position, (Vec2{400, 100}));
}

// These commands name a pixel, not an object, so what gets pressed depends on what lies under that
// point.
TEST(UiCommands, ATouchAtAPixelPressesWhatIsDrawnThere)
{
    Fixture f;
    // Over the button: the touch the small behaviours read and the button's click, in the same
    // two frames.
    f.runner.run({"touch", "300", "1000"});
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.ts.trace().count("Ok", "pointerDown"), 1);
    EXPECT_EQ(f.ts.trace().count("Ok", "pointerClick"), 1);
    EXPECT_EQ(Input::of(f.ts.engine()).touch(0).phase, TouchPhase::Ended);
    // tap X Y is the same finger; at the centre it goes to the 3D tile on the camera's ray.
    f.runner.run({"tap", "500", "1000"});
    EXPECT_EQ(f.ts.trace().count("Tile", "touchDown"), 1);
    f.runner.run({"tap", "50", "50"}); // nothing there
    // Still the one click from the first touch: neither the tile nor the empty spot reached the
    // button.
    EXPECT_EQ(f.clicks, 1);
    // Two frames for each of the three touches, the one that hit nothing included.
    EXPECT_EQ(f.runner.frames, 6);
}

} // namespace

// The picture is known by the name its texture was made with. A mismatch throws ExpectationFailed,
// not the ScriptError of a command that cannot be carried out.
TEST(UiCommands, ExpectPictureNamesWhatAnImageShows)
{
    Fixture f;
    GameObject& canvas = *f.ts.engine().scene().findPath("/Canvas");
    GameObject& goal = test::makeUi(f.ts, "Goal", canvas);
    auto& img = goal.addComponent<Image>();
    // A single pixel is enough, as only the name matters here.
    auto done = std::make_shared<const Texture>("goal_done", 1, 1, std::vector<std::uint8_t>(4, 255));
    f.ts.step();

    // An image without a picture, a picture of another name, and a plain object are all misses.
    EXPECT_THROW(f.runner.run({"expect picture", "/Canvas/Goal", "goal_done"}), app::ExpectationFailed);
    EXPECT_THROW(f.runner.run({"expect picture", "/Canvas/Ok", "goal_done"}), app::ExpectationFailed);
    // The sprite is given no name of its own, only the texture. The command sees the change
    // without a frame in between.
    img.setSprite(std::make_shared<const Sprite>(done));
    EXPECT_NO_THROW(f.runner.run({"expect picture", "/Canvas/Goal", "goal_done"}));
    // The image does show a picture now, so this fails on the name alone.
    EXPECT_THROW(f.runner.run({"expect picture", "/Canvas/Goal", "goal_empty"}), app::ExpectationFailed);
}
