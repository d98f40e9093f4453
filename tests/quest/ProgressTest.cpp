// Progress save and resume: what every created step writes to the preferences store, and what the
// resume offer's button makes of it, including saved entries that the quest's content cannot use.

#include "platform/scenefiles/ResourceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "quest/GameflowController.h"
#include "quest/GoalsController.h"
#include "quest/LoadIT.h"
#include "quest/iQuest.h"
#include "screens/InfoPanelsController.h"
#include "tests/helpers/QuestFixture.h"
#include "timers/totalTimer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace zq;
using namespace zq::test;

namespace {

// Adds the quest clock and a strip of four goals to the quest fixture. Together with the step name
// they are what a save is made from and what a resume has to bring back.
class Progress : public QuestFixture
{
protected:
    Progress()
    {
        GameObject& clock = world.make("QuestClock");
        clock.addComponent<Text>();
        timer = &clock.addComponent<Zandor::totalTimer>();

        GameObject& strip = world.make("Goals");
        goals = &strip.addComponent<GoalsController>();
        goals->goalSuccessImg = std::make_shared<const Sprite>(picture("reached"));
        goals->color = Color(0.2f, 0.8f, 0.3f, 1);
        // Goals 0 to 3 exist. The log lines expected further down, with "the strip has 4", depend
        // on this count.
        for (int i = 0; i < 4; ++i) {
            Image& img = world.make("Goal" + std::to_string(i), &strip).addComponent<Image>();
            goals->goalsUIs.add(&img.gameObject());
            images.push_back(&img);
        }
    }

    // Writes the three entries straight to the store, as if an earlier run had left them. The
    // tests call it before begin(), so the save is already there when the quest starts.
    void save(const std::string& step, int curTime, const std::string& goalsText)
    {
        prefs->setString("Savedquest", step);
        prefs->setInt("Curtotaltimer", curTime);
        prefs->setString("CompleteGoals", goalsText);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run and may fail as well.
    void pressResume()
    {
        ASSERT_TRUE(resumeOffer->activeInHierarchy());
        resumeOffer->findChild("StartFromSaveButton")->getComponent<Button>()->onClick.invoke();
    }
    // The resume once its wait is over (30 frames a second, at most a little more than 1 second).
    void resumeAndWait()
    {
        pressResume();
        // 32 frames at 30 a second are about 1.07 seconds, just past the wait of one second.
        step(32);
    }
    std::vector<int> completeGoals() const
    {
        return std::vector<int>(goals->completeGoals.begin(), goals->completeGoals.end());
    }
    // Reads the goals from the look of the elements instead of the controller's list, so a goal
    // that is listed but not drawn, or drawn but not listed, shows up as a difference between the
    // two.
    std::vector<int> reachedOnStrip() const
    {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(images.size()); ++i)
            if (images[i]->sprite() == goals->goalSuccessImg && images[i]->color() == goals->color)
                out.push_back(i);
        return out;
    }
    // Matches part of a line, so a caller may give just the end of a message.
    bool logHas(const std::string& text)
    {
        for (const std::string& l : world.logLines())
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    Zandor::totalTimer* timer = nullptr;
    GoalsController* goals = nullptr;
    std::vector<Image*> images;
};

TEST_F(Progress, EveryCreatedStepSavesItsNameTheCountAndTheGoals)
{
    struct Case
    {
        std::string templateName;
        std::vector<int> marked; // goals reached before this step, afresh
        int curTime;
        std::string savedName;
        std::string savedGoals;
    };
    // "(Clone)" is dropped wherever it stands in the name, so the third case comes out as "Tower".
    // The match is exact: the lower-case "(clone)" and the unclosed "(Clone" stay in the name. The
    // goals are joined with commas in the order reached, with repeats.
    const std::vector<Case> cases = {
        {"Church", {}, 0, "Church", ""},
        {"Bridge(Clone)", {1, 3}, 75, "Bridge", "1,3"},
        {"(Clone)Tow(Clone)er(Clone)(Clone)", {3, 1}, 300, "Tower", "3,1"},
        {"Well (clone)", {2, 2}, 301, "Well (clone)", "2,2"},
        {"Gate(Clone", {0}, 7200, "Gate(Clone", "0"},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        // This empties only the list. Elements marked by an earlier case may keep their look,
        // which does not matter here because only the saved text is compared.
        goals->completeGoals.clear();
        for (int g : c.marked)
            goals->GoalSuccess(g);
        timer->curTime = c.curTime;
        // No frame passes between this call and the checks, so the save has to be written by the
        // call itself.
        loadIT->CreateTrack(&questOf(makeStep(c.templateName, "sign")));
        EXPECT_EQ(prefs->getString("Savedquest"), c.savedName);
        // The fallbacks tell a missing entry from a stored zero or empty text: in the first case a
        // count of 0 must be read as 0, not -1, and the goals as "", not "absent".
        EXPECT_EQ(prefs->getInt("Curtotaltimer", -1), c.curTime);
        ASSERT_TRUE(prefs->hasKey("CompleteGoals"));
        EXPECT_EQ(prefs->getString("CompleteGoals", "absent"), c.savedGoals);
        step();
    }
    EXPECT_TRUE(failures().empty());
}

TEST_F(Progress, TheResumeMakesTheSavedStepAgainAfterOneSecondOfRealTime)
{
    // A second template is available, so the saved name has to pick the right one.
    makeResource("Church", "church");
    GameObject& bridge = makeResource("Bridge", "bridge");
    save("Bridge", 600, "1,3");
    goals->completeGoals.add(0); // what the scene held: the restore replaces it
    begin();
    EXPECT_TRUE(resumeOffer->activeSelf());
    EXPECT_FALSE(screenShown("Start Quest Screen"));
    // Game time stands still, so only a wait in real time can end.
    engine().setTimeScale(0);
    // Taken before the button is pressed, so that the measured time covers the whole wait.
    const double pressedAt = engine().realtimeSinceStartup();
    pressResume();
    EXPECT_FALSE(resumeOffer->activeSelf());
    EXPECT_FALSE(introPanel->activeSelf());
    EXPECT_FALSE(infoPanels->startPanel->activeSelf());
    EXPECT_EQ(timer->curTime, 600) << "the count is back at once";

    ASSERT_TRUE(stepUntil([&] { return !targets().empty(); }, 60));
    const double waited = engine().realtimeSinceStartup() - pressedAt;
    // The tiny allowance below one second is for rounding in the clock's sum of frame times. The
    // upper bound allows two more frames, about 1.07 seconds in all.
    EXPECT_GE(waited, 1.0 - 1e-9);
    EXPECT_LT(waited, 1.0 + 2.0 / 30);

    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(bridge));
    // A resumed step has no step before it. The distance time-out test below starts from this same
    // state.
    EXPECT_FALSE(gameflow->previewsQuest);
    ASSERT_EQ(targets().size(), 1u);
    EXPECT_EQ(targets()[0]->targetName(), "bridge");
    step();
    ASSERT_TRUE(currentInstance());
    EXPECT_EQ(currentInstance()->name(), "Bridge(Clone)");

    EXPECT_EQ(completeGoals(), (std::vector<int>{1, 3}));
    EXPECT_EQ(reachedOnStrip(), (std::vector<int>{1, 3}));
    EXPECT_EQ(prefs->getString("Savedquest"), "Bridge");
    EXPECT_EQ(prefs->getInt("Curtotaltimer"), 600);
    EXPECT_EQ(prefs->getString("CompleteGoals"), "1,3") << "the restored goals are saved again at once";
    EXPECT_FALSE(screenShown("Start Quest Screen"));
    EXPECT_TRUE(failures().empty());
}

// The two lists differ on purpose: restored keeps the stored order and repeats, while strip holds
// the marked elements in ascending order, once each. So "3,0" gives {3, 0} and {0, 3}, and "2,2"
// gives {2, 2} and {2}.
struct GoalsCase
{
    std::string saved;
    std::vector<int> restored;
    std::vector<int> strip;
    std::vector<std::string> skipped; // debug-log lines
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const GoalsCase& c, std::ostream* os)
{
    *os << "CompleteGoals \"" << c.saved << "\"";
}

// Progress is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SavedGoals : public Progress, public ::testing::WithParamInterface<GoalsCase>
{
};

TEST_P(SavedGoals, AreRestoredInStoredOrderSkippingPiecesThatNameNoGoal)
{
    const GoalsCase& c = GetParam();
    makeResource("Church", "church");
    save("Church", 10, c.saved);
    begin();
    resumeAndWait();
    ASSERT_TRUE(currentInstance());
    EXPECT_EQ(completeGoals(), c.restored);
    EXPECT_EQ(reachedOnStrip(), c.strip);
    for (const std::string& line : c.skipped)
        EXPECT_TRUE(logHas(line)) << line;
    EXPECT_TRUE(failures().empty());
}

// The last case splits at its commas into seven pieces, of which only the first is kept. Spaces
// are not trimmed, so " 2" and "3 " are no numbers, and neither is the empty piece or the one too
// large for an int. -1 and 4 are numbers but lie outside 0 to 3, so they get the other message.
INSTANTIATE_TEST_SUITE_P(
    Table, SavedGoals,
    ::testing::Values(
        GoalsCase{"", {}, {}, {}}, GoalsCase{"1,3", {1, 3}, {1, 3}, {}}, GoalsCase{"2,2", {2, 2}, {2}, {}},
        GoalsCase{"3,0", {3, 0}, {0, 3}, {}},
        GoalsCase{"x,1", {1}, {1}, {"Resume: goal \"x\" in CompleteGoals is not a number; skipped"}},
        GoalsCase{"9,2",
                  {2},
                  {2},
                  {"Resume: goal 9 in CompleteGoals names no goal element (the strip has 4); skipped"}},
        GoalsCase{"1,,-1, 2,3 ,4,99999999999",
                  {1},
                  {1},
                  {"Resume: goal \"\" in CompleteGoals is not a number; skipped",
                   "Resume: goal -1 in CompleteGoals names no goal element (the strip has 4); skipped",
                   "Resume: goal \" 2\" in CompleteGoals is not a number; skipped",
                   "Resume: goal \"3 \" in CompleteGoals is not a number; skipped",
                   "Resume: goal 4 in CompleteGoals names no goal element (the strip has 4); skipped",
                   "Resume: goal \"99999999999\" in CompleteGoals is not a number; skipped"}}));

TEST_F(Progress, WithoutSavedGoalsOrCountTheResumeMarksNothingAndCountsFromZero)
{
    makeResource("Church", "church");
    prefs->setString("Savedquest", "Church");
    begin();
    // Set after begin() and well above the limit checked below, so a count that the resume failed
    // to reset would be noticed. The limit of 3 leaves room for the second or so that passes while
    // waiting.
    timer->curTime = 40;
    resumeAndWait();
    ASSERT_TRUE(currentInstance());
    EXPECT_LT(timer->curTime, 3) << "a missing count reads as 0";
    EXPECT_TRUE(completeGoals().empty());
    EXPECT_TRUE(reachedOnStrip().empty());
}

TEST_F(Progress, F5DuringTheResumeWaitLeavesTheClearedGoalsCleared)
{
    makeResource("Bridge", "bridge");
    save("Bridge", 600, "1,3");
    begin();
    pressResume();
    // Ten frames are a third of a second, so the key is pressed well inside the wait.
    step(10);
    engine().pressKey(Key::F5);
    step();
    ASSERT_FALSE(prefs->hasKey("Savedquest"));
    // The resume's routine goes on and makes its step after the wait, but the goals went with the save.
    ASSERT_TRUE(stepUntil([&] { return !targets().empty(); }, 60));
    step();
    EXPECT_TRUE(completeGoals().empty());
    EXPECT_TRUE(reachedOnStrip().empty());
    // The step made after the wait saves again, so the entry exists once more but holds empty
    // text; "absent" would mean that nothing had been saved.
    EXPECT_EQ(prefs->getString("CompleteGoals", "absent"), "");
}

// A known key that holds another kind than the resume reads (an older or damaged save).
struct KindCase
{
    std::string key;
    // Runs after save() and replaces one good entry with a value of another kind, leaving the
    // other two as they were.
    std::function<void(PreferencesStore&)> store;
    std::string warning;
    bool resumes;
};
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.key;
}

class WrongKindOfSavedEntry : public Progress, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(WrongKindOfSavedEntry, IsReportedNotReadInSilence)
{
    const KindCase& c = GetParam();
    makeResource("Church", "church");
    save("Church", 600, "1");
    c.store(*prefs);
    begin();
    resumeAndWait();
    EXPECT_TRUE(logHas(c.warning)) << ::testing::PrintToString(world.logLines());
    EXPECT_EQ(currentInstance() != nullptr, c.resumes);
}

// A count or goal list of the wrong kind costs only that entry, and the step is still made. A step
// name of the wrong kind leaves nothing to resume, yet the offer still has to appear, because
// pressResume() requires it to be active.
INSTANTIATE_TEST_SUITE_P(
    Table, WrongKindOfSavedEntry,
    ::testing::Values(KindCase{"Curtotaltimer",
                               [](PreferencesStore& p) { p.setString("Curtotaltimer", "600"); },
                               "Resume: saved Curtotaltimer holds text, not an integer; counting from 0",
                               true},
                      KindCase{"CompleteGoals", [](PreferencesStore& p) { p.setInt("CompleteGoals", 3); },
                               "Resume: saved CompleteGoals holds an integer, not text; read as empty", true},
                      KindCase{"Savedquest", [](PreferencesStore& p) { p.setFloat("Savedquest", 2.5f); },
                               "Resume: saved Savedquest holds a float, not text; read as empty", false}));

TEST_F(Progress, ADistanceTimeOutInTheFirstResumedStepMakesThatStepAgain)
{
    GameObject& bridge = makeResource("Bridge", "bridge");
    save("Bridge", 600, "2");
    begin();
    resumeAndWait();
    // The reference turns false once its object is destroyed. The new instance has the same name
    // and template as the old one, so this is what shows that the step was really made again.
    Ref<GameObject> resumed = currentInstance();
    ASSERT_TRUE(resumed);
    // With no previous step to go back to, the time-out has to fall back on the current one.
    ASSERT_FALSE(gameflow->previewsQuest);

    gameflow->QuestTimerOut();
    EXPECT_EQ(startPanelText->text(), gameflow->distanceTimeOutMessage);
    startPanel->setActive(false);
    step(2);
    EXPECT_FALSE(resumed);
    ASSERT_TRUE(currentInstance());
    EXPECT_EQ(currentInstance()->name(), "Bridge(Clone)");
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(bridge));
    EXPECT_EQ(targets().size(), 1u);
    EXPECT_EQ(prefs->getString("Savedquest"), "Bridge");
    // Making the step again saves again, and goal 2 must be neither lost nor listed twice.
    EXPECT_EQ(prefs->getString("CompleteGoals"), "2");
    EXPECT_TRUE(failures().empty());
}

// A saved step name comes from a file on the device: whatever it holds, the resume opens nothing
// outside the quest's resources, keeps the saved entries and starts the introduction instead.
struct StepCase
{
    std::string saved;
    std::string shown; // as the log lines quote it
    std::string reason;
};
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << "Savedquest " << c.shown;
}

class UnusableSavedStep : public Progress, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(UnusableSavedStep, StartsTheIntroductionAndKeepsTheSave)
{
    const StepCase& c = GetParam();
    makeResource("Church", "church");
    // Loadable step templates where a name with a path would lead, were it followed.
    const std::string stepFile = R"({"name": "Outside", "components": [{"type": "iQuest"}]})";
    std::filesystem::create_directories(questFolder() / "resources" / "a");
    // This file lies where "../x" would lead from the resources folder, and the next one where
    // "a/b" would.
    std::ofstream(questFolder() / "x.json") << stepFile;
    std::ofstream(questFolder() / "resources" / "a" / "b.json") << stepFile;
    // Plain is readable but has no components, so it carries no step. Broken names a component
    // type that does not exist, so it cannot be loaded at all. The two must be reported with
    // different reasons.
    std::ofstream(questFolder() / "resources" / "Plain.json") << R"({"name": "Plain"})";
    std::ofstream(questFolder() / "resources" / "Broken.json")
        << R"({"components": [{"type": "NoSuchComponent"}]})";
    save(c.saved, 600, "1");
    begin();
    resumeAndWait();

    EXPECT_TRUE(screenShown("Start Quest Screen"));
    EXPECT_FALSE(resumeOffer->activeSelf());
    EXPECT_TRUE(targets().empty());
    EXPECT_FALSE(gameflow->currentQuest);
    EXPECT_TRUE(completeGoals().empty());
    // Only names that fail the check are looked up here. A valid one such as "Plain" may well have
    // been loaded before it was turned down.
    if (!ResourceStore::isValidName(c.saved)) {
        EXPECT_EQ(resources().loaded(c.saved), nullptr) << "nothing was opened for it";
    }
    // Both files outside the reach of a bare name call their object "Outside", so this also
    // catches a template kept under its own name instead of the saved one.
    EXPECT_EQ(resources().loaded("Outside"), nullptr);

    EXPECT_TRUE(logHas("Resume: saved step " + c.shown + " " + c.reason + ""))
        << ::testing::PrintToString(world.logLines());
    EXPECT_TRUE(logHas("; starting the introduction"));
    EXPECT_NE(infoText().find("\nresume failed: saved step " + c.shown + " " + c.reason), std::string::npos)
        << infoText();
    EXPECT_EQ(infoText().find("\nresume done"), std::string::npos)
        << "a saved name cannot add a line of its own";
    // One case saves an empty name, and the fallback tells that entry from one that was removed. A
    // created step would have overwritten all three entries, so finding them unchanged also shows
    // that none was made.
    EXPECT_EQ(prefs->getString("Savedquest", "absent"), c.saved);
    EXPECT_EQ(prefs->getInt("Curtotaltimer"), 600);
    EXPECT_EQ(prefs->getString("CompleteGoals"), "1");
    EXPECT_TRUE(failures().empty()) << ::testing::PrintToString(failures());
}

// "Church(Clone)" fails although Church exists: the suffix is dropped when a step is saved, not
// when the name is read back. In the quoted form a backslash is doubled and a line break becomes
// the four characters \x0a, which keeps the message on one line.
INSTANTIATE_TEST_SUITE_P(
    Table, UnusableSavedStep,
    ::testing::Values(
        StepCase{"Nowhere", "\"Nowhere\"", "names no step template in the quest's resources"},
        StepCase{"Church(Clone)", "\"Church(Clone)\"", "names no step template in the quest's resources"},
        StepCase{"../x", "\"../x\"", "is not a bare resource name"},
        StepCase{"a/b", "\"a/b\"", "is not a bare resource name"},
        StepCase{"a\\b", "\"a\\\\b\"", "is not a bare resource name"},
        StepCase{"..", "\"..\"", "is not a bare resource name"},
        StepCase{"", "\"\"", "is not a bare resource name"},
        StepCase{"Nowhere\nresume done", "\"Nowhere\\x0aresume done\"", "is not a bare resource name"},
        StepCase{"Plain", "\"Plain\"", "names a template that carries no step"},
        StepCase{"Broken", "\"Broken\"", "names a template that does not load"}));

} // namespace
