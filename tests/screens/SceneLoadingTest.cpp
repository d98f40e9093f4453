/*
 * Follows scene changes from the counting of waiting routines, through the display of load
 * progress, to the moment scene 1 replaces scene 0. A routine started in a named group raises that
 * group's count and lowers it on reaching its end, and the delayed loader holds back while a group
 * it depends on is busy. The loading screen instead turns the progress of the load into a bar
 * value and a percentage. Tests open a temporary quest of two scenes, step frames and watch the
 * build index. The group counts are shared by all tests, so the fixture resets them before and
 * after each one.
 */
#include "platform/scenefiles/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/AsyncSceneLoader.h"
#include "screens/CoroutineExtension.h"
#include "screens/LoadManager.h"
#include "tests/helpers/GameWorld.h"
#include "tests/platform/scenefiles/SceneTestTypes.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

class SceneLoadingScreens : public GameWorld
{
protected:
    // Counts outlive the routines and objects of a test; one test below even ends with a group
    // still busy. Resetting at both ends keeps such leftovers from reaching the next test.
    SceneLoadingScreens() { CoroutineExtension::resetAll(); }
    ~SceneLoadingScreens() override { CoroutineExtension::resetAll(); }

    // Opens a quest of two scenes: the one given, then "/Next".
    SceneManager& openQuest(const std::string& first)
    {
        // Kept in the fixture rather than in a local, because scene 1 is loaded from this quest
        // only later, while the test is stepping frames.
        quest = std::make_unique<scenetest::TempQuest>(
            first, std::map<std::string, std::string>{
                       {"quest.json",
                        R"({"name": "T", "id": "t", "scenes": ["scenes/Main.json", "scenes/Next.json"]})"},
                       {"scenes/Next.json", R"({"objects": [{"name": "Next"}]})"}});
        SceneManager& sm = SceneManager::install(engine(), QuestFolder::open(quest->dir));
        // Scene 0 is there when this returns, so callers can look up its objects before running a
        // frame.
        sm.loadSceneNow(0);
        return sm;
    }
    int sceneIndex() { return scene().buildIndex(); }

    std::unique_ptr<scenetest::TempQuest> quest;
};

// A routine that waits the given game seconds, then ends.
Routine waitThenEnd(double seconds)
{
    co_await waitForSeconds(seconds);
}

} // namespace

TEST_F(SceneLoadingScreens, GroupsCountTheirRoutinesUntilEachHasEnded)
{
    GameObject& g = make("Runner");
    Component& parent = g.addComponent<Component>();
    // Asking about a group that was never used is allowed and answers idle, unlike
    // ReduceRunnersCount, which throws for such a name.
    EXPECT_FALSE(CoroutineExtension::GroupProcessing("never used"));

    CoroutineExtension::ParallelCoroutinesGroup(waitThenEnd(0.5), parent, "Load");
    EXPECT_EQ(CoroutineExtension::count("Load"), 1) << "counted in at once";
    CoroutineExtension::ParallelCoroutinesGroup(waitThenEnd(1.0), parent, "Load");
    EXPECT_EQ(CoroutineExtension::count("Load"), 2);
    // Both waits began together, so at 0.6 s only the 0.5 s one is over, and at 1.1 s both are.
    runFor(0.6);
    EXPECT_EQ(CoroutineExtension::count("Load"), 1);
    EXPECT_TRUE(CoroutineExtension::GroupProcessing("Load")) << "busy until the second one ends";
    runFor(0.5);
    EXPECT_EQ(CoroutineExtension::count("Load"), 0);
    EXPECT_FALSE(CoroutineExtension::GroupProcessing("Load"));

    // A routine stopped before its end never counts itself out.
    CoroutineExtension::ParallelCoroutinesGroup(waitThenEnd(0.5), parent, "Stopped");
    parent.stopAllRoutines();
    runFor(1.0);
    EXPECT_TRUE(CoroutineExtension::GroupProcessing("Stopped"));
}

TEST_F(SceneLoadingScreens, ReduceRunnersCountStopsTheNamedRoutineAndMayGoBelowZero)
{
    GameObject& g = make("Runner");
    Component& parent = g.addComponent<Component>();
    bool ended = false;
    // The capture lives in the lambda object, not in the coroutine, so "body" has to stay alive
    // for as long as the routine could resume.
    auto body = [&ended]() -> Routine {
        co_await waitForSeconds(0.5);
        ended = true;
    };
    CoroutineExtension::ParallelCoroutinesGroup(waitThenEnd(5), parent, "G");
    parent.startRoutine(body(), "named");
    // Returns the count from before the reduction: 1 here, with 0 left behind. The routine that
    // was counted into G is another one and goes on waiting for its 5 s.
    EXPECT_EQ(CoroutineExtension::ReduceRunnersCount("named", parent, "G"), 1);
    runFor(1.0);
    EXPECT_FALSE(ended) << "the routine of that name was stopped";
    EXPECT_EQ(CoroutineExtension::count("G"), 0);
    // No routine of that name is left to stop, but the count goes down all the same, from 0 to -1,
    // and a negative group reads as idle.
    EXPECT_EQ(CoroutineExtension::ReduceRunnersCount("named", parent, "G"), 0);
    EXPECT_EQ(CoroutineExtension::count("G"), -1);
    EXPECT_FALSE(CoroutineExtension::GroupProcessing("G"));
    EXPECT_THROW(CoroutineExtension::ReduceRunnersCount("named", parent, "never used"), std::out_of_range);
}

TEST_F(SceneLoadingScreens, ProgressShowsOnTheBarAndInPercent)
{
    struct Case
    {
        float progress;
        float bar;
        const char* text;
    };
    // The bar value is the progress divided by 0.9 and held between 0 and 1: 0.45 gives 0.5, 0.95
    // is cut to 1 and -0.5 is raised to 0. The texts carry up to seven significant digits, so the
    // 4 that ends 33.33334 is float rounding.
    const Case cases[] = {
        {0.0f, 0.0f, "0%"},
        {0.3f, 0.3f / 0.9f, "33.33334%"},
        {0.45f, 0.5f, "50%"},
        {0.6f, 0.6f / 0.9f, "66.66667%"},
        {0.9f, 1.0f, "100%"},
        {0.95f, 1.0f, "100%"},
        {0.001f, 0.001f / 0.9f, "0.1111111%"},
        {-0.5f, 0.0f, "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        float bar = LoadManager::barValue(c.progress);
        EXPECT_FLOAT_EQ(bar, c.bar);
        // The text is made from the bar value, not from the raw progress, which is why a load at
        // 0.45 reads 50%.
        EXPECT_EQ(LoadManager::percentText(bar), c.text);
    }
    EXPECT_EQ(LoadManager::percentText(1e-7f), "1E-05%") << "tiny values in the E form of the general format";
}

TEST_F(SceneLoadingScreens, LoadingScreenShowsEachFrameOfTheLoadAndHandsOverToSceneOne)
{
    openQuest(R"({"objects": [
        {"name": "Loader", "components": [{"type": "LoadManager", "fields": {
            "loadingPanel": "/Panel", "loadingBar": "/Panel/Bar", "loadingText": "/Panel/Percent"}}]},
        {"name": "Panel", "active": false, "children": [
            {"name": "Bar", "components": [{"type": "Slider"}]},
            {"name": "Percent", "components": [{"type": "Text"}]}]}]})");
    // The panel starts inactive and nothing in the test switches it on, so the loader has to do
    // that before the first frame is drawn.
    GameObject* panel = scene().findPath("/Panel");
    Text& percent = *scene().findPath("/Panel/Percent")->getComponent<Text>();
    Slider& bar = *scene().findPath("/Panel/Bar")->getComponent<Slider>();

    // What each drawn frame shows: the load reports 0, 0.3 and 0.6 in the frames it is read,
    // parsed and built; it reaches 0.9 at the end of the third, and the new scene replaces this one.
    struct Watch : EngineSystem
    {
        Text* percent;
        Slider* bar;
        GameObject* panel;
        std::vector<std::string> shown;
        std::vector<float> bars;
        // Starts true and is combined with every drawn frame, so a single frame with the panel
        // hidden leaves it false for good.
        bool panelShown = true;
        void drawPhase(Engine& e) override
        {
            // This has to come before the pointers are used: they belong to scene 0 and are no
            // longer valid once scene 1 has replaced it.
            if (e.scene().buildIndex() != 0)
                return;
            shown.push_back(percent->text());
            bars.push_back(bar->value());
            panelShown = panelShown && panel->activeSelf();
        }
    };
    auto watch = std::make_shared<Watch>();
    watch->percent = &percent;
    watch->bar = &bar;
    watch->panel = panel;
    engine().addSystem(watch);
    // Limited to ten frames so that a load that never finishes fails the check below instead of
    // looping forever.
    for (int i = 0; i < 10 && sceneIndex() == 0; ++i)
        step();
    EXPECT_EQ(sceneIndex(), 1);
    EXPECT_NE(scene().findPath("/Next"), nullptr);
    EXPECT_EQ(watch->shown, (std::vector<std::string>{"0%", "33.33334%", "66.66667%"}));
    EXPECT_FLOAT_EQ(watch->bars.back(), 0.6f / 0.9f);
    EXPECT_TRUE(watch->panelShown);
}

TEST_F(SceneLoadingScreens, DelayedLoaderHandsOverInTheFirstFrameAfterItsDelay)
{
    for (bool activated : {true, false}) {
        SCOPED_TRACE(activated);
        // The fixture resets only around the whole test, so the second pass needs a reset of its
        // own. openQuest() then puts scene 0 back in place.
        CoroutineExtension::resetAll();
        openQuest(
            std::string(
                R"({"objects": [{"name": "Loader", "components": [{"type": "AsyncSceneLoader", "fields": {"activated": )") +
            (activated ? "true" : "false") + "}}]}]}");
        step(); // the start hook runs in this frame
        const double started = engine().time();
        // The scene file sets no delay, so the component's own 15 s applies. The limit of 30 s
        // ends the pass without activated, which would otherwise never leave the loop.
        while (sceneIndex() == 0 && engine().time() < started + 30)
            step();
        if (!activated) {
            EXPECT_EQ(sceneIndex(), 0) << "never without activated";
            continue;
        }
        // The wait ends in the routine phase of the frame that reaches 15 s; the next frame's update
        // sees the group idle and asks for scene 1, which replaces this one at that frame's end.
        const double frame = 1.0 / 30;
        EXPECT_EQ(sceneIndex(), 1);
        EXPECT_NEAR(engine().time(), started + 15 + frame, 1e-6);
    }
}

TEST_F(SceneLoadingScreens, DelayedLoaderWaitsWhileMetaDataLoadIsBusy)
{
    openQuest(
        R"({"objects": [{"name": "Loader", "components": [{"type": "AsyncSceneLoader", "fields": {"activated": true, "loadingDelay": 1}}]},
                              {"name": "Meta"}]})");
    Component& meta = scene().findPath("/Meta")->addComponent<Component>();
    // The wait runs on an object of its own, and the group name must be exactly the one the loader
    // looks at.
    CoroutineExtension::ParallelCoroutinesGroup(waitThenEnd(3), meta, "MetaDataLoad");
    // The loader's own delay of 1 s is long over at 2.5 s, so only the busy group can be holding
    // it back. At 3.5 s the 3 s wait has ended too.
    runFor(2.5);
    EXPECT_EQ(sceneIndex(), 0);
    runFor(1.0);
    EXPECT_EQ(sceneIndex(), 1);
}
