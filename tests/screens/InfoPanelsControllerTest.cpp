#include "screens/InfoPanelsController.h"

#include "platform/scene/Event.h"
#include "platform/assets/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "quest/GameflowController.h"
#include "quest/ImageTargetManager.h"
#include "tests/helpers/QuestFixture.h"
#include "timers/totalTimer.h"

using namespace zq;
using namespace zq::test;
using Zandor::InfoPanelsController;
using Zandor::introScreen;

namespace {

// 1080 pixels wide: the centre is 540, a panel coming in from the right starts at 1620.
constexpr float kCentre = 540, kRight = 1620, kLeft = -540;

class InfoPanelsTest : public QuestFixture
{
protected:
    InfoPanelsTest()
    {
        screens = &uiObject("Screens", mainCanvas);
        scenePanel = &uiObject("InfoPanel", screens);
        scenePanel->addComponent<Image>();
        uiObject("Image", scenePanel).addComponent<Image>();
        uiObject("Text", scenePanel).addComponent<Text>();
        lastPanel = &uiObject("LastPanel", mainCanvas, false);

        GameObject& t = uiObject("TotalTimer", mainCanvas);
        timerLabel = &t.addComponent<Text>();
        timerLabel->setEnabled(false);
        timer = &t.addComponent<Zandor::totalTimer>();
        targetManager->startTarget = &makeStep("Step1", "sign1");

        // Start -> Team -> Rules -> quest; Team is after Rules in list order.
        infoPanels->introScreens = List<introScreen>{
            screen("Start Quest Screen", "Team", makeTemplate("Welcome")),
            screen("Rules", "quest"),
            screen("Team", "Rules", makeTemplate("TeamForm")),
        };
        infoPanels->outroScreens = List<introScreen>{screen("End Quest", "Thanks"), screen("Thanks", "Quit")};
        infoPanels->startPanel = scenePanel;
        infoPanels->LastPanel = lastPanel;
    }

    GameObject& uiObject(const std::string& name, GameObject* parent, bool active = true)
    {
        auto g = std::make_unique<GameObject>(name);
        g->replaceTransform(std::make_unique<RectTransform>());
        g->setActive(active);
        return scene().add(std::move(g), parent);
    }
    // An extra-interface template whose root holds a child named after it, to tell copies apart.
    GameObject* makeTemplate(const std::string& marker)
    {
        auto root = std::make_unique<GameObject>("Extra");
        root->replaceTransform(std::make_unique<RectTransform>());
        auto child = std::make_unique<GameObject>(marker);
        root->adoptChild(std::move(child));
        templates.push_back(std::move(root));
        return templates.back().get();
    }
    introScreen screen(const std::string& title, const std::string& next, GameObject* extra = nullptr)
    {
        introScreen s;
        s.Title = title;
        s.text = "text of " + title;
        s.image = std::make_shared<const Sprite>(picture(title + " image"));
        s.background = std::make_shared<const Sprite>(picture(title + " background"));
        s.nextScreenName = next;
        s.additionalUIpref = extra;
        return s;
    }

    // Presses a button bound to that operation: failures are logged, as in the scene.
    void press(const char* method)
    {
        Event click;
        click.addPersistentListener({Ref<Object>(static_cast<Object*>(infoPanels)), method, {}});
        click.invoke();
    }
    GameObject* panel(const std::string& title) { return screens->findChild("panel_" + title); }
    static float x(GameObject* g) { return static_cast<RectTransform&>(g->transform()).anchoredPosition().x; }
    // The marker child of the live "addUI", or "" when there is none.
    std::string addUI()
    {
        for (auto& c : screens->children())
            if (c->name() == "addUI" && !c->destroyPending())
                return c->childCount() ? c->child(0).name() : "?";
        return "";
    }
    // Lets the running slides finish and the old panel go.
    void settle() { runFor(1.1); }

    std::vector<std::unique_ptr<GameObject>> templates;
    GameObject* screens = nullptr;
    GameObject* scenePanel = nullptr;
    GameObject* lastPanel = nullptr;
    Text* timerLabel = nullptr;
    Zandor::totalTimer* timer = nullptr;
};

TEST_F(InfoPanelsTest, FirstScreenSlidesFromZeroToTheCentreAndTheScenePanelGoesAfterASecond)
{
    begin(); // no saved quest: the flow controller starts the introduction
    GameObject* first = panel("Start Quest Screen");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(screens->child(0).name(), "panel_Start Quest Screen");
    EXPECT_EQ(infoPanels->startPanel.get(), first);
    EXPECT_FLOAT_EQ(x(first), 0);
    EXPECT_EQ(first->findChild("Text")->getComponent<Text>()->text(), "text of Start Quest Screen");
    EXPECT_EQ(first->getComponent<Image>()->sprite(), infoPanels->introScreens[0].background);
    EXPECT_EQ(first->findChild("Image")->getComponent<Image>()->sprite(), infoPanels->introScreens[0].image);
    EXPECT_EQ(infoPanels->nextScreen, "Team");
    EXPECT_EQ(infoPanels->currentScreenInx, 0);
    EXPECT_EQ(addUI(), "Welcome");

    Ref<GameObject> old(scenePanel);
    runFor(0.75);
    EXPECT_FLOAT_EQ(x(first), kCentre);
    ASSERT_TRUE(old);
    EXPECT_FLOAT_EQ(x(old.get()), 0); // from 0 to 0: it stays where it is
    runFor(0.3);
    EXPECT_FALSE(old);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(InfoPanelsTest, NextSlidesInFromTheRightAndASecondPressDuringTheSlideIsIgnored)
{
    begin();
    settle();
    GameObject* first = infoPanels->startPanel.get();
    press("NextScreen");
    GameObject* team = panel("Team");
    ASSERT_NE(team, nullptr);
    EXPECT_FLOAT_EQ(x(team), kRight);
    EXPECT_FLOAT_EQ(x(first), kCentre);
    step(5);
    press("NextScreen"); // still sliding: "Rules" is not shown
    EXPECT_EQ(panel("Rules"), nullptr);
    EXPECT_EQ(infoPanels->nextScreen, "Rules");
    EXPECT_EQ(addUI(), "TeamForm"); // replaced the first screen's
    runFor(0.7);
    EXPECT_FLOAT_EQ(x(team), kCentre);
    EXPECT_FLOAT_EQ(x(first), kLeft);
    press("NextScreen");
    EXPECT_NE(panel("Rules"), nullptr);
    EXPECT_EQ(addUI(), "TeamForm"); // a screen without extra interface leaves it
}

TEST_F(InfoPanelsTest, BackFollowsListOrderAndDoesNothingOnTheFirstRecord)
{
    begin();
    settle();
    press("PrevScreen"); // first record
    step();
    EXPECT_EQ(screens->childCount(), 2); // the panel and its extra interface
    press("NextScreen");                 // to Team, the third record
    settle();
    press("PrevScreen");
    GameObject* rules = panel("Rules");
    ASSERT_NE(rules, nullptr); // the record before Team in the list, never shown so far
    EXPECT_FLOAT_EQ(x(rules), kLeft);
    EXPECT_FLOAT_EQ(x(panel("Team")), kCentre);
    EXPECT_EQ(infoPanels->currentScreenInx, 1);
    runFor(0.75);
    EXPECT_FLOAT_EQ(x(rules), kCentre);
    EXPECT_FLOAT_EQ(x(panel("Team")), kRight);
}

TEST_F(InfoPanelsTest, QuestDuringASlideStartsTheQuestAtOnce)
{
    begin();
    settle();
    press("NextScreen"); // Team
    settle();
    press("NextScreen"); // Rules, whose next is "quest"
    timer->curTime = 75; // the count that ran during the introduction
    step(3);
    ASSERT_EQ(infoPanels->nextScreen, "quest");
    press("NextScreen");
    EXPECT_FALSE(screens->activeSelf());
    EXPECT_FALSE(infoPanels->startPanel->activeSelf());
    EXPECT_EQ(timer->curTime, 0);
    EXPECT_TRUE(timerLabel->enabled());
    EXPECT_TRUE(cameraRunning());
    step();
    EXPECT_EQ(addUI(), "");
    EXPECT_EQ(targets().size(), 1u); // the first step's sign is trackable
}

TEST_F(InfoPanelsTest, UnknownNameSlidesInAnEmptyCopyAndKeepsTheShownPanel)
{
    begin();
    settle();
    GameObject* shown = infoPanels->startPanel.get();
    infoPanels->nextScreen = "Nowhere";
    press("NextScreen");
    GameObject* copy = panel("Nowhere");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->findChild("Text")->getComponent<Text>()->text(), "text of Start Quest Screen");
    EXPECT_EQ(infoPanels->currentScreenInx, -1);
    EXPECT_EQ(infoPanels->startPanel.get(), shown);
    EXPECT_EQ(failures().size(), 1u);
    settle();
    EXPECT_FLOAT_EQ(x(copy), kCentre);
    EXPECT_FLOAT_EQ(x(shown), kCentre); // never slid out
    press("PrevScreen");                // nothing to go back to
    step();
    EXPECT_EQ(screens->childCount(), 3);
    infoPanels->nextScreen = "Team"; // the slide is over: screens change again
    press("NextScreen");
    EXPECT_NE(panel("Team"), nullptr);
}

TEST_F(InfoPanelsTest, ClosingScreensAfterAResumeComeInAtTheCentre)
{
    prefs->setString("Savedquest", "Step1");
    begin(); // the resume offer, no introduction
    EXPECT_EQ(panel("Start Quest Screen"), nullptr);
    screens->setActive(false); // as the quest leaves it
    gameflow->FinishSequence();
    EXPECT_TRUE(screens->activeSelf());
    GameObject* end = panel("End Quest");
    ASSERT_NE(end, nullptr);
    EXPECT_FLOAT_EQ(x(end), kCentre);
    EXPECT_EQ(infoPanels->introScreens, infoPanels->outroScreens);
    runFor(0.75);
    EXPECT_FLOAT_EQ(x(end), kCentre);

    // Back moves within the closing list; the last name shows the last panel, which closes the app.
    press("NextScreen");
    settle();
    EXPECT_EQ(infoPanels->currentScreenInx, 1);
    press("NextScreen");
    EXPECT_TRUE(lastPanel->activeSelf());
    press("CloseApp");
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(InfoPanelsTest, ClosingScreensKeepThePositionsOfTheLastSlide)
{
    begin();
    settle();
    press("NextScreen");
    settle();
    gameflow->FinishSequence();
    GameObject* end = panel("End Quest");
    ASSERT_NE(end, nullptr);
    EXPECT_FLOAT_EQ(x(end), kRight);
    runFor(0.75);
    EXPECT_FLOAT_EQ(x(end), kCentre);
}

} // namespace
