/*
 * Exercises small screen behaviours in a simulated world: telling taps from swipes, fading text,
 * toggling and destroying objects, opening links and wiping preferences. Each test attaches a
 * behaviour to fresh objects and steps frames so that its start hook, input and deferred work take
 * place, then reads the result from the objects or the recorded services. Touches reach the swiper
 * either through Input directly or through the touch screen that buttons use as well. Listeners
 * append to a list, so a missing, repeated or misplaced event shows up as well as a wrong one.
 */
#include "platform/scene/GameObject.h"
#include "platform/services/Application.h"
#include "platform/services/PreferencesStore.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "screens/PlayerPrefCleaner.h"
#include "screens/TextFadeLoop.h"
#include "screens/destroyObj.h"
#include "screens/objectToggle.h"
#include "screens/slideController.h"
#include "screens/webLinker.h"
#include "platform/touch/ScreenHit.h"
#include "platform/touch/TouchScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/helpers/GameWorld.h"

#include <gtest/gtest.h>


using namespace zq;
using namespace zq::test;

namespace {

class SmallUi : public GameWorld
{
};

} // namespace

TEST_F(SmallUi, SwipesAreDecidedByTheHorizontalDistanceAlone)
{
    struct Case
    {
        Vec2 from, to;
        const char* raised;
    };
    // What decides is to.x minus from.x: +10 and -10 are taps, while +11, -10.5 and -50 are
    // swipes. The limit is therefore more than 10 in either direction, with fractions counted.
    const Case cases[] = {
        {{500, 500}, {510, 500}, "TouchUp"},    // 10 pixels is still a tap
        {{500, 500}, {490, 900}, "TouchUp"},    // and so is a long vertical drag
        {{500, 500}, {511, 500}, "SwipeRight"}, // 11 pixels is a swipe
        {{500, 500}, {450, 1200}, "SwipeLeft"}, // mostly vertical, 50 to the left
        {{500, 500}, {489.5f, 500}, "SwipeLeft"},
    };
    auto& slide = make("Swiper").addComponent<slideController>();
    std::vector<std::string> raised;
    slide.SwipeLeft.addListener([&] { raised.push_back("SwipeLeft"); });
    slide.SwipeRight.addListener([&] { raised.push_back("SwipeRight"); });
    slide.TouchUp.addListener([&] { raised.push_back("TouchUp"); });
    Input& input = Input::of(engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raised);
        raised.clear();
        input.beginTouch(c.from);
        step(3); // stays still for two frames
        // A detour far to the right before the final position. Only the start and the end may
        // count, or the cases that end on the left would come out as SwipeRight.
        input.moveTouch({c.from.x + 300, c.from.y});
        input.moveTouch(c.to);
        step(2);
        EXPECT_TRUE(raised.empty()) << "a touch that begins, moves or stays raises nothing";
        input.endTouch(c.to);
        step(2);
        EXPECT_EQ(raised, std::vector<std::string>{c.raised});
    }
    raised.clear();
    input.beginTouch({500, 500});
    // Cancelled at the point where it began; an ordinary lift there would have raised TouchUp.
    input.cancelTouch();
    step(3);
    EXPECT_TRUE(raised.empty()) << "a cancelled touch raises nothing";
}

TEST_F(SmallUi, ATapOnAButtonIsATouchTheSwiperSeesToo)
{
    // One finger, as on a phone: the button under it is clicked, and the swiper that reads the
    // touch screen sees the same touch end where it began.
    GameObject& canvas = ui("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& go = ui("Go", &canvas);
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.setAnchoredPosition({0, 0});
    rt.setSizeDelta({300, 120});
    go.addComponent<Image>();
    int clicks = 0;
    go.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    auto& slide = make("Swiper").addComponent<slideController>();
    std::vector<std::string> raised;
    slide.TouchUp.addListener([&] { raised.push_back("TouchUp"); });
    slide.SwipeLeft.addListener([&] { raised.push_back("SwipeLeft"); });
    step();
    const Aim aim = aimAt(engine(), go);
    // ASSERT leaves the test here on failure, which matters because the point is dereferenced
    // below.
    ASSERT_TRUE(aim.point) << aim.why;
    TouchScreen& finger = TouchScreen::of(engine());
    finger.press(*aim.point);
    step();
    finger.release(*aim.point);
    step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(raised, std::vector<std::string>{"TouchUp"});
    // A swipe that starts on the button: the swiper's swipe, and no click (it lifts elsewhere).
    finger.press(*aim.point);
    step();
    finger.move(*aim.point - Vec2{400, 0});
    finger.flush();
    step();
    finger.release(*aim.point - Vec2{400, 0});
    step(2);
    EXPECT_EQ(clicks, 1);
    // The list is not cleared between the two gestures, so the TouchUp of the tap still stands
    // before the swipe.
    EXPECT_EQ(raised, (std::vector<std::string>{"TouchUp", "SwipeLeft"}));
}

TEST_F(SmallUi, TextPulsesOneHundredFadesAndEndsOpaque)
{
    GameObject& g = ui("Pulse");
    Text& label = g.addComponent<Text>();
    // Neither white nor opaque, so the colour checked after the first frame must have been set by
    // the component.
    label.setColor(Color{0.2f, 0.3f, 0.4f, 0.1f});
    g.addComponent<TextFadeLoop>();
    step();
    EXPECT_EQ(label.color(), (Color{1, 1, 1, 1})) << "opaque white at start";
    const double started = engine().time();
    // Times count from the frame in which the pulsing started. The small tolerance keeps rounding
    // in the summed frame times from costing an extra frame.
    auto runTo = [&](double t) {
        while (engine().time() + 1e-9 < started + t)
            step();
    };
    runTo(5);
    EXPECT_NEAR(label.alpha(), 0.5f, 1e-4) << "down to minColor in one fade";
    runTo(10);
    EXPECT_NEAR(label.alpha(), 1.0f, 1e-4) << "and back up in the next";
    // Legs last 5 s; odd ones go down and even ones up. The fourth runs from 15 to 20 s, so 17.5 s
    // is its middle, and the 99th ends at 99 times 5, or 495 s.
    runTo(2.5 * 5 + 5); // halfway through the fourth leg, going up
    EXPECT_GT(label.alpha(), 0.5f);
    EXPECT_LT(label.alpha(), 1.0f);
    runTo(495);
    EXPECT_NEAR(label.alpha(), 0.5f, 1e-4) << "the 99th leg ends down";
    runTo(520);
    EXPECT_FLOAT_EQ(label.alpha(), 1.0f) << "the 100th leg ends up, and the pulsing stops";
    EXPECT_EQ(label.color().r, 1.0f);
}

TEST_F(SmallUi, ObjectToggleFlipsFromTheStateItTookAtStart)
{
    // With the parent inactive, the object is not shown although its own flag is true. Had the
    // toggle started from what is visible, the first call would have set true instead of false.
    GameObject& parent = make("Parent", nullptr, false);
    GameObject& obj = make("Obj", &parent, true);
    auto& toggle = make("Toggle").addComponent<objectToggle>();
    toggle.obj = Ref<GameObject>(&obj);
    // The start hook runs in this frame and takes the object's state, so obj has to be assigned
    // before it.
    step();
    // The object's own flag counts, not whether its parent shows it.
    toggle.objToggle();
    EXPECT_FALSE(obj.activeSelf());
    toggle.objToggle();
    EXPECT_TRUE(obj.activeSelf());

    // Hidden by something else: the next toggle sets what it already is, the one after changes it.
    obj.setActive(false);
    // The toggle goes by the state it keeps, not by the object: it held true, so this call sets
    // false on an object that is already false, and the next sets true.
    toggle.objToggle();
    EXPECT_FALSE(obj.activeSelf());
    toggle.objToggle();
    EXPECT_TRUE(obj.activeSelf());
}

TEST_F(SmallUi, LinksOpenThroughTheApplicationAndUnsafeOnesAreRefused)
{
    auto& link = make("Link").addComponent<webLinker>();
    // The cast succeeds only if the world uses the recording opener; any other kind throws
    // std::bad_cast here.
    auto& opener = dynamic_cast<RecordingLinkOpener&>(Application::of(engine()).linkOpener());
    link.site = "https://example.org/credits";
    link.ToSite();
    // The two refused addresses differ in kind: this one has another scheme, the next has a space
    // in its path.
    link.site = "file:///etc/passwd";
    link.ToSite();
    link.site = "https://example.org/a b";
    link.ToSite();
    EXPECT_EQ(opener.links(), std::vector<std::string>{"https://example.org/credits"});
    int refused = 0;
    // The comparison yields a bool that is added as 0 or 1, so this counts matching log lines.
    for (const std::string& line : world.logLines())
        refused += line.find("refused to open") != std::string::npos;
    EXPECT_EQ(refused, 2);
}

TEST_F(SmallUi, DestroyObjDestroysAtTheEndOfTheFrame)
{
    GameObject& victim = make("Victim");
    make("Child", &victim);
    auto& d = make("Destroyer").addComponent<destroyObj>();
    d.objDestroy = Ref<GameObject>(&victim);
    // A second reference, independent of the one in the component, that turns false once the
    // object is gone.
    Ref<GameObject> watch(&victim);
    step();
    d.destoy();
    EXPECT_TRUE(watch) << "still alive until the frame ends";
    step();
    EXPECT_FALSE(watch);
    EXPECT_EQ(scene().findPath("/Victim/Child"), nullptr);
    // Calling it again is not silently ignored: using the reference to the destroyed object
    // throws.
    EXPECT_THROW(d.destoy(), MissingReference) << "the object is gone";
}

TEST_F(SmallUi, PrefCleanerDeletesEveryEntryWhenItsSceneStarts)
{
    PreferencesStore& prefs = *world.host().preferences();
    prefs.setString("Savedquest", "Q1_Fountain");
    prefs.setInt("Curtotaltimer", 120);
    // An unrelated key, to show that the cleaner empties the whole store and not just a list of
    // known entries.
    prefs.setString("other", "x");
    make("Cleaner").addComponent<PlayerPrefCleaner>();
    // Adding the component deletes nothing yet; the entries go when its start hook runs in the
    // first frame.
    EXPECT_TRUE(prefs.hasKey("Savedquest"));
    step();
    EXPECT_FALSE(prefs.hasKey("Savedquest"));
    EXPECT_FALSE(prefs.hasKey("Curtotaltimer"));
    EXPECT_FALSE(prefs.hasKey("other"));
}
