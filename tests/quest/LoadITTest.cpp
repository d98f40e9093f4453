/*
 * Exercises CreateTrack, which makes an image target at run time with an instance of the step
 * template below it, in place of the target before. The old target leaves the dataset at once but
 * its instance only at the end of the frame, so the tests hold Refs to old instances and step a
 * frame before they look again. Flow controller and preferences are checked to name the templates.
 */
#include "quest/LoadIT.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/ObjectTracker.h"
#include "quest/GameflowController.h"
#include "quest/ImageTargetManager.h"
#include "quest/QuestManager.h"
#include "quest/iQuest.h"
#include "tests/helpers/QuestFixture.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;
using Zandor::iQuest;

namespace {

class RuntimeTargets : public QuestFixture
{
protected:
    std::vector<std::string> targetNames()
    {
        std::vector<std::string> out;
        for (auto* t : targets())
            out.push_back(t->targetName());
        return out;
    }
};

} // namespace

TEST_F(RuntimeTargets, EveryStepReplacesTheOneTargetAndItsInstance)
{
    begin();
    GameObject& a = makeStep("Church", "church");
    GameObject& b = makeStep("Bridge", "bridge");
    GameObject& c = makeStep("Tower", "tower");
    ASSERT_TRUE(loadIT->dataSet);

    GameObject& first = loadIT->CreateTrack(&questOf(a));
    step();
    Ref<GameObject> firstInstance = currentInstance();
    ASSERT_TRUE(firstInstance);
    EXPECT_EQ(firstInstance->parent(), &first);
    EXPECT_EQ(firstInstance->name(), "Church(Clone)");

    GameObject& second = loadIT->CreateTrack(&questOf(b));
    EXPECT_TRUE(firstInstance) << "the old instance lives to the end of the frame";
    EXPECT_EQ(targetNames(), std::vector<std::string>{"bridge"})
        << "but its target is out of the dataset at once";
    step();
    EXPECT_FALSE(firstInstance);
    EXPECT_EQ(currentInstance()->parent(), &second);

    GameObject& third = loadIT->CreateTrack(&questOf(c));
    step();
    EXPECT_EQ(targetNames(), std::vector<std::string>{"tower"});
    // The target object is named after the sign, "tower", and not after the template "Tower".
    EXPECT_EQ(third.name(), "tower");
    ASSERT_EQ(loadIT->dataSet->trackableCount(), 1u);
    ImageTargetBehaviour& t = *loadIT->dataSet->trackables()[0];
    EXPECT_EQ(&t.gameObject(), &third);
    EXPECT_FLOAT_EQ(t.width(), 0.15f);
    EXPECT_TRUE(loadIT->dataSet->isActive());
    EXPECT_EQ(ar.camera.focusMode(), FocusMode::ContinuousAuto);

    // The flow controller names templates, never the instances under the targets.
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(c));
    EXPECT_EQ(gameflow->previewsQuest.get(), &questOf(b));
    EXPECT_EQ(prefs->getString("Savedquest"), "Tower");
}

TEST_F(RuntimeTargets, RecreatingTheSameTemplateGivesAFreshInstance)
{
    begin();
    // The template's own name ends in (Clone), so the save below shows that the suffix is cut off.
    GameObject& a = makeStep("Riddle(Clone)", "riddle");
    loadIT->CreateTrack(&questOf(a));
    step();
    Ref<iQuest> old = &questOf(*currentInstance());
    // Showing the sign changes the state of the running instance. The next one must not carry that
    // over, which holds only if it is copied from the template.
    ar.recogniser.showSign("riddle");
    step();
    ASSERT_TRUE(old->m_CallbackReceivedOnce);

    loadIT->CreateTrack(&questOf(a));
    step();
    EXPECT_FALSE(old);
    iQuest& fresh = questOf(*currentInstance());
    EXPECT_FALSE(fresh.m_CallbackReceivedOnce);
    EXPECT_EQ(fresh.m_NewStatus, TrackingStatus::NoPose);
    EXPECT_EQ(fresh.mTrackable.get(), targets().back());
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(a));
    // Making the same step again still moves the current quest to the previous one, so both name
    // the same template.
    EXPECT_EQ(gameflow->previewsQuest.get(), &questOf(a));
    EXPECT_EQ(prefs->getString("Savedquest"), "Riddle") << "saved without (Clone)";
    EXPECT_EQ(targets().size(), 1u);
}

TEST_F(RuntimeTargets, TheFirstStepStartsFromTheTargetManagerOrTheQuestManager)
{
    GameObject& a = makeStep("Start", "start");
    auto& manager = flow->addComponent<Zandor::QuestManager>();
    // The list must be filled before begin(), since the quest manager makes its first step during
    // the start.
    manager.questsPrefs.add(&a);
    begin();
    ASSERT_TRUE(currentInstance());
    EXPECT_EQ(currentInstance()->name(), "Start(Clone)") << "the quest manager starts the first step at once";

    GameObject& b = makeStep("Next", "next");
    targetManager->startTarget = &b;
    // Here the first target is started by hand while a step is running, so that step becomes the
    // previous one.
    targetManager->startQuest();
    step();
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(b));
    EXPECT_EQ(gameflow->previewsQuest.get(), &questOf(a));
}
