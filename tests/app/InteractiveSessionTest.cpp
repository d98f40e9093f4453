// Commands that do not come from a script file: typed at the prompt (errors do not end the
// session) or piped in (a script named "stdin"); and what `look` and `help` print, on a small
// scene built in code: a panel with a label and a button, a hidden panel, the message log, a
// step countdown, the goals strip, and a sign with a card over it.

#include "app/QuestRunner.h"

#include "platform/ar/ArSession.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/assets/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/tween/TweenEngine.h"
#include "quest/GoalsController.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zq::app {
namespace {

// Says in the debug log that the player clicked it, so a test sees which lines ran; Escape quits.
class ClickLog : public Component
{
public:
    void onPointerClick() override { engine().log().info("clicked " + gameObject().name()); }
    void update() override
    {
        if (engine().keyDown(Key::Escape))
            engine().quit();
    }
};

// Slides its parent panel off to the right over a second, then hides it.
class SlideAway : public Component
{
public:
    void onPointerClick() override
    {
        GameObject& panel = *gameObject().parent();
        TweenEngine::of(engine()).moveAnchoredX(static_cast<RectTransform&>(panel.transform()), 2000, 1).onComplete([&panel] {
            panel.setActive(false);
        });
    }
};

std::shared_ptr<const Texture> picture(const std::string& name)
{
    return std::make_shared<const Texture>(name, 2, 2, std::vector<std::uint8_t>(16, 200));
}

GameObject& ui(Scene& s, const std::string& name, GameObject* parent, bool active = true)
{
    auto g = std::make_unique<GameObject>(name);
    g->replaceTransform(std::make_unique<RectTransform>());
    g->setActive(active);
    return s.add(std::move(g), parent);
}

// Puts a UI object's centre at x, y of its parent's rectangle (from the lower left), w x h in size;
// with no size it fills its parent.
GameObject& at(GameObject& g, float x = 0, float y = 0, float w = 0, float h = 0)
{
    auto& r = static_cast<RectTransform&>(g.transform());
    if (w == 0) {
        r.setAnchorMin({0, 0});
        r.setAnchorMax({1, 1});
        r.setSizeDelta({0, 0});
        return g;
    }
    r.setAnchorMin({0, 0});
    r.setAnchorMax({0, 0});
    r.setAnchoredPosition({x, y});
    r.setSizeDelta({w, h});
    return g;
}

Text& label(Scene& s, const std::string& name, GameObject* parent, const std::string& text,
            bool active = true)
{
    Text& t = at(ui(s, name, parent, active)).addComponent<Text>();
    t.setText(text);
    return t;
}

// A button with a caption over its background.
GameObject& button(Scene& s, const std::string& name, GameObject& parent, const std::string& caption, float x, float y)
{
    GameObject& b = at(ui(s, name, &parent), x, y, 300, 120);
    b.addComponent<Image>();
    b.addComponent<Button>();
    label(s, "Label", &b, caption);
    return b;
}

OpenedQuest openLobby(Engine& e, const std::filesystem::path&)
{
    e.registry().component<ClickLog, Component>("ClickLog");
    e.registry().component<SlideAway, Component>("SlideAway");
    OpenedQuest q;
    q.id = "lobby";
    q.loadFirstScene = [](Engine& engine) {
        Scene& s = engine.newScene("Lobby", 0);
        // On the 1080 x 1920 screen, from the top: the panel's title, its two buttons, the field
        // and the slider; the message log; the menu's button; the goals strip at the bottom.
        GameObject& canvas = ui(s, "Canvas", nullptr);
        canvas.addComponent<Canvas>();
        GameObject& panel = at(ui(s, "Panel", &canvas));
        at(label(s, "Title", &panel, "Найдите знак у фонтана").gameObject(), 540, 1750, 900, 100);
        GameObject& go = button(s, "Go", panel, "Дальше", 300, 1500);
        go.addComponent<ClickLog>();
        GameObject& answer = at(ui(s, "Answer", &panel), 540, 1300, 600, 120);
        answer.addComponent<Image>();
        answer.addComponent<InputField>();
        label(s, "Placeholder", &answer, "Введите ответ");
        at(ui(s, "Progress", &panel), 540, 1150, 600, 60).addComponent<Slider>().setValue(0.4f);
        button(s, "Ask later", panel, "Позже", 780, 1500).getComponent<Button>()->setInteractable(false);
        label(s, "Secret", &ui(s, "Hidden", &canvas, false), "не для глаз");
        GameObject& menu = at(ui(s, "Menu", &canvas));
        GameObject& next = button(s, "Next", menu, "Дальше", 540, 500);
        next.addComponent<ClickLog>();
        next.addComponent<SlideAway>();
        // A hint button that a sticker put over it covers: not offered, and not pressed.
        button(s, "Hint", canvas, "Подсказка", 540, 700).addComponent<ClickLog>();
        at(ui(s, "Sticker", &canvas), 540, 700, 400, 200).addComponent<Image>();
        at(label(s, "info", &canvas, "Журнал квеста\n").gameObject(), 540, 900, 900, 200);
        at(label(s, "questTimer", &canvas, "4:59").gameObject(), 950, 1870, 200, 60);

        GameObject& strip = at(ui(s, "Goals", &canvas), 540, 100, 400, 100);
        auto& goals = strip.addComponent<GoalsController>();
        goals.goalSuccessImg = std::make_shared<const Sprite>(picture("goal_done"));
        for (int i = 0; i < 2; ++i) {
            GameObject& element = at(ui(s, "Goal" + std::to_string(i), &strip), 100 + 200.0f * i, 50, 80, 80);
            element.addComponent<Image>().setSprite(std::make_shared<const Sprite>(picture("goal_empty")));
            goals.goalsUIs.add(Ref<GameObject>(element));
        }
        goals.GoalSuccess(1);

        ObjectTracker& tracker = engine.service<ArSession>().objectTracker();
        DataSet& ds = tracker.createDataSet();
        tracker.runtimeImageSource().setFromTexture(picture("sign_01"), 0.2f, "sign_01");
        GameObject& sign = ds.createTrackable(tracker.runtimeImageSource(), "sign_01").gameObject();
        tracker.activateDataSet(ds);
        GameObject& card = ui(s, "Card", &sign);
        card.addComponent<Canvas>();
        label(s, "Text", &card, "Три чаши");
    };
    return q;
}

struct Played
{
    int status;
    std::string out, err;
};

Played play(const std::string& input, bool interactive)
{
    RunOptions o;
    o.questDir = "lobby";
    o.interactive = interactive;
    o.open = openLobby;
    std::istringstream in(input);
    std::ostringstream out, err;
    QuestRunner r(o, in, out, err);
    int status = r.run();
    return {status, out.str(), err.str()};
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(InteractiveSession, ErrorsArePrintedAndTheGameGoesOnUntilQuit)
{
    Played r = play("click /Canvas/Nowhere\n"
                    "expect active /Canvas/Hidden\n"
                    "fly away\n"
                    "wait \"soon\n"
                    "\n"
                    "click /Canvas/Panel/Go\n"
                    "quit\n"
                    "click /Canvas/Panel/Go\n",
                    true);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("error: there is no object /Canvas/Nowhere\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("expect failed: /Canvas/Hidden is hidden, expected active\n"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("error: unknown command 'fly'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("error: unterminated quote"), std::string::npos) << r.err;
    // The click after the errors ran; the one after quit did not.
    EXPECT_EQ(count(r.out, "info: clicked Go"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "> "), 7u) << r.out;
}

TEST(InteractiveSession, EndOfInputOrTheGameQuittingEndsTheSession)
{
    Played ended = play("click /Canvas/Panel/Go", true);
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(count(ended.out, "info: clicked Go"), 1u) << ended.out;

    Played quit = play("press Escape\nlook\n", true);
    EXPECT_EQ(quit.status, 0) << quit.err;
    EXPECT_NE(quit.out.find("The game has quit.\n"), std::string::npos) << quit.out;
    EXPECT_EQ(quit.out.find("look  Scene"), std::string::npos) << quit.out;
}

TEST(InteractiveSession, PipedCommandsAreAScript)
{
    // Without a prompt the input is a script: a failed expectation ends the run with status 1 and
    // the lines after it do not run; an unknown command is found before anything is played.
    Played failed =
        play("click /Canvas/Panel/Go\nexpect active /Canvas/Hidden\nclick /Canvas/Panel/Go\n", false);
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("stdin:2: /Canvas/Hidden is hidden, expected active"), std::string::npos)
        << failed.err;
    EXPECT_EQ(count(failed.out, "info: clicked Go"), 1u) << failed.out;
    EXPECT_EQ(failed.out.find("> "), std::string::npos) << failed.out;

    Played unknown = play("click /Canvas/Panel/Go\nfly away\n", false);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("stdin:2: unknown command 'fly'"), std::string::npos) << unknown.err;
    EXPECT_EQ(count(unknown.out, "clicked"), 0u) << unknown.out;
}

TEST(InteractiveSession, LookDescribesWhatIsOnTheScreen)
{
    Played r = play("look\nshow sign_01\nlook\n", false);
    ASSERT_EQ(r.status, 0) << r.err;
    size_t second = r.out.find("look  Scene Lobby", r.out.find("look  Scene Lobby") + 1);
    ASSERT_NE(second, std::string::npos) << r.out;
    const std::string before = r.out.substr(0, second), after = r.out.substr(second);

    // Front to back: the menu over the panel comes first; the covered hint gets no number.
    EXPECT_NE(
        before.find(
            "                  Button /Canvas/Hint: \"Подсказка\" (covered by /Canvas/Sticker)\n"
            "                  [1] Button \"Дальше\": click /Canvas/Menu/Next\n"
            "                  Panel /Canvas/Panel\n"
            "                    Text \"Найдите знак у фонтана\"\n"
            "                    [2] Button \"Дальше\": click /Canvas/Panel/Go\n"
            "                    [3] Input field (empty, shows \"Введите ответ\"): type /Canvas/Panel/Answer "
            "\"TEXT\"\n"
            "                    Slider 0.40\n"
            // a path with a space is quoted, as a script line needs it
            "                    [4] Button \"Позже\" (not interactable): \"/Canvas/Panel/Ask later\"\n"),
        std::string::npos)
        << before;
    EXPECT_NE(before.find("Message log (/Canvas/info):\n                    Журнал квеста\n"),
              std::string::npos)
        << before;
    EXPECT_NE(before.find("Countdown (step) /Canvas/questTimer: \"4:59\"\n"), std::string::npos) << before;
    EXPECT_NE(before.find("Goals: [1] goal_empty [2] goal_done (reached)\n"), std::string::npos) << before;
    EXPECT_NE(before.find("Camera: running, torch off\n"), std::string::npos) << before;
    EXPECT_NE(before.find("Signs that can be shown: sign_01\n"), std::string::npos) << before;
    EXPECT_NE(before.find("In front of the camera: nothing\n"), std::string::npos) << before;
    // Hidden panels, and the card over a sign that is not in view, are not on the screen; the
    // labels that have a section of their own are not repeated among the panels.
    EXPECT_EQ(r.out.find("не для глаз"), std::string::npos) << r.out;
    EXPECT_EQ(before.find("Три чаши"), std::string::npos) << before;
    EXPECT_EQ(count(before, "4:59"), 1u) << before;
    EXPECT_EQ(count(before, "goal_empty"), 1u) << before;

    EXPECT_NE(after.find("Text /sign_01/Card/Text (over sign sign_01): \"Три чаши\"\n"), std::string::npos)
        << after;
    EXPECT_NE(after.find("In front of the camera: sign_01 (tracked)\n"), std::string::npos) << after;
}

TEST(InteractiveSession, ControlsAreNamedByTheNumberLookGaveThemOrTheLabelTheyShow)
{
    Played r = play("click \"Дальше\"\n"      // two buttons show it
                    "type \"Введите ответ\" \"три\"\n" // the field by its placeholder
                    "expect text /Canvas/Panel/Answer \"три\"\n"
                    "click \"Позже\"\n"       // found, but not interactable
                    "click \"Ответ\"\n"
                    "click /Canvas/Hint\n"    // covered
                    "look\n"
                    "click 2\n"
                    "click 9\n"
                    "click 1\n"              // the menu slides away
                    "wait 2\n"
                    "click \"Дальше\"\n"      // only one shows it now
                    "click /Canvas/Panel/Go\n", // paths as before
                    true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("error: \"Дальше\" is shown by 2 buttons; name one by its number or path:\n"
                         "  [1] /Canvas/Menu/Next\n"
                         "  [2] /Canvas/Panel/Go\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("error: the button of /Canvas/Panel/Ask later is not interactable"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("error: no button on the screen shows \"Ответ\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("error: /Canvas/Hint is covered by /Canvas/Sticker, which would take a touch at (540, 700)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("error: look numbered 4 buttons and fields; there is no 9\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("expect failed"), std::string::npos) << r.err;
    EXPECT_EQ(count(r.out, "info: clicked Go"), 3u) << r.out;
    EXPECT_EQ(count(r.out, "info: clicked Next"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "info: clicked Hint"), 0u) << r.out;

    // Each action says what it changed, the numbers click takes from then on with it: the typed
    // text; the menu moving, then gone and the panel's buttons renumbered.
    EXPECT_NE(r.out.find("Changed on the screen:\n"
                         "  in Panel /Canvas/Panel:\n"
                         "    ~ [3] Input field \"три\": type /Canvas/Panel/Answer \"TEXT\"\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  ~ [1] Button \"Дальше\": click /Canvas/Menu/Next (moving)\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  - [1] Button \"Дальше\": click /Canvas/Menu/Next (moving)\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    ~ [1] Button \"Дальше\": click /Canvas/Panel/Go\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("info: clicked Go\nNothing changed on the screen.\n"), std::string::npos) << r.out;
}

TEST(InteractiveSession, InAScriptANumberIsTheLatestLooks)
{
    // Piped in, nothing is printed between the lines, and the numbers stay those of the last look.
    Played r = play("look\nclick 1\nwait 2\nclick 1\n", false);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("stdin:4: [1] has left the screen since the last look; look again\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("Changed on the screen"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[1] Button \"Дальше\": click /Canvas/Menu/Next\n"), std::string::npos) << r.out;
}

TEST(InteractiveSession, HelpListsTheCommandsUnderHeadings)
{
    Played r = play("help\n", false);
    ASSERT_EQ(r.status, 0) << r.err;
    size_t screen = r.out.find("\nOn the screen\n"), checks = r.out.find("\nChecks");
    ASSERT_NE(screen, std::string::npos) << r.out;
    ASSERT_NE(checks, std::string::npos) << r.out;
    size_t click = r.out.find("\n  click PATH|N|LABEL "), expectText = r.out.find("\n  expect text PATH \"TEXT\" ");
    EXPECT_GT(click, screen) << r.out;
    EXPECT_LT(click, checks) << r.out;
    EXPECT_GT(expectText, checks) << r.out;
    // The usage, then its help in the column of the help texts.
    size_t helpAt = r.out.find_first_not_of(' ', click + std::string("\n  click PATH|N|LABEL").size());
    EXPECT_EQ(r.out.compare(helpAt, 33, "taps a shown, interactable button"), 0) << r.out;
    EXPECT_NE(r.out.find("The game stands still between commands"), std::string::npos) << r.out;

    // One command explained; a two-word one; the checks of expect; an unknown one.
    Played one = play("help tap\nhelp expect text\nhelp expect\n", true);
    EXPECT_NE(one.out.find("usage: tap PATH | tap X Y\n  taps a 3D object"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find("usage: expect text PATH \"TEXT\"\n  the object's label shows exactly TEXT\n"),
              std::string::npos)
        << one.out;
    EXPECT_NE(one.out.find("The checks of expect:\n"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find("\n  expect hidden PATH\n"), std::string::npos) << one.out;
    Played unknown = play("help fly\n", true);
    EXPECT_NE(unknown.err.find("error: no command 'fly' (help lists them)"), std::string::npos) << unknown.err;
}

} // namespace
} // namespace zq::app
