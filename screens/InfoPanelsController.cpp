/*
 * Shows a chain of screens by copying the visible panel, filling the copy from the record whose
 * Title matches, and sliding it in while the old panel slides out. The public methods choose the
 * slide positions and the name, ShowScreen does the work, and nextScreen carries the chain from
 * one record to the following one. NextScreen handles two names itself: "quest" hands over to the
 * timer, the image targets and the camera, and "Quit" shows LastPanel. Look-ups go to
 * introScreens, so the closing sequence swaps that list and ShowScreensSequence puts the
 * introduction back.
 */
#include "screens/InfoPanelsController.h"

#include "platform/ar/CameraDevice.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "platform/services/Application.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "quest/ImageTargetManager.h"
#include "timers/totalTimer.h"

using namespace zq;

namespace Zandor {

namespace {

constexpr float kSlideSeconds = 0.7f;
// Longer than kSlideSeconds by 0.3, which leaves the outgoing panel time to finish its slide
// before it is destroyed.
constexpr double kDestroyDelay = 1.0;

RectTransform& rectOf(GameObject& panel)
{
    return require(dynamic_cast<RectTransform*>(&panel.transform()), "rect transform of " + panel.path());
}

// A child by name that is not already on its way out (a replaced "addUI" lingers until the end
// of the frame).
GameObject* liveChild(GameObject& parent, std::string_view name)
{
    for (auto& c : parent.children())
        if (c->name() == name && !c->destroyPending())
            return c.get();
    return nullptr;
}

// Does nothing when there is no live "addUI", so callers need not look first.
void destroyAddUI(GameObject& container)
{
    if (GameObject* old = liveChild(container, "addUI"))
        old->destroy();
}

Routine destroyAfter(Ref<GameObject> panel, double seconds)
{
    co_await waitForSeconds(seconds);
    // Tested after the wait, because something else may have destroyed the panel by then.
    if (panel)
        panel->destroy();
}

} // namespace

// The first pair is for the incoming copy and the second for the outgoing panel. All four are
// anchored x positions, read later by ShowScreen and destroyPanel, so they must be set before a
// slide begins.
void InfoPanelsController::setSlide(float fromNew, float toNew, float fromOld, float toOld)
{
    fromPositionNew = fromNew;
    toPositionNew = toNew;
    fromPositionOld = fromOld;
    toPositionOld = toOld;
}

void InfoPanelsController::ShowScreensSequence()
{
    // Only the target of the incoming panel is set here; the other three positions keep their
    // earlier values, 0 on a first run. A screen 1080 wide gives 540.
    toPositionNew = static_cast<float>(screenWidth() / 2);
    // After the closing screens (F5, or a start afresh from a finished quest) the introduction is
    // the list in use again; it has the first screen.
    if (introduction_)
        introScreens = *introduction_;
    ShowScreen("Start Quest Screen");
}

void InfoPanelsController::hideStartPanel() { startPanel->setActive(false); }

// Appends to the label of the panel shown now. ShowScreen overwrites the label of each new copy
// with the text of its record, so an addition has to come after its screen is shown and does not
// carry over to the next one.
void InfoPanelsController::addToScreenText(const std::string& text)
{
    GameObject& panel = *startPanel;
    Text& label = require(require(panel.findChild("Text"), "child \"Text\" of " + panel.path()).getComponent<Text>(),
                          "the label of " + panel.path() + "/Text");
    label.setText(label.text() + text);
}

void InfoPanelsController::ShowOutroScreen(std::string name)
{
    GameObject& container = require(startPanel->parent(), "parent of the info panel");
    // NextScreen hides this container when the quest starts, so it has to be active again before a
    // panel inside it can be seen.
    container.setActive(true);
    nextScreen = name;
    // Saved only once: on a later call introScreens may already be the closing list, and saving
    // that would lose the introduction.
    if (!introduction_)
        introduction_ = introScreens;
    introScreens = outroScreens;
    // After a resume no slide has set the positions: bring the first closing panel to the centre
    // rather than leave it at the screen's left edge.
    if (fromPositionNew == 0 && toPositionNew == 0 && fromPositionOld == 0 && toPositionOld == 0) {
        float centre = static_cast<float>(screenWidth() / 2);
        fromPositionNew = centre;
        toPositionNew = centre;
    }
    ShowScreen(name);
}

void InfoPanelsController::NextScreen()
{
    int w = screenWidth();
    // With a width of 1080 the new panel goes from 1620 to 540 while the old one goes from 540 to
    // -540.
    setSlide(1.5f * static_cast<float>(w), static_cast<float>(w / 2), static_cast<float>(w / 2),
             static_cast<float>(-(w / 2)));
    if (nextScreen == "quest") {
        startPanel->setActive(false);
        auto& timer = require(findObjectOfType<totalTimer>(), "totalTimer");
        // Set to 0 as the quest begins, so no earlier time is carried into it.
        timer.curTime = 0;
        timer.tTimer->setEnabled(true);
        GameObject& container = require(startPanel->parent(), "parent of the info panel");
        // The extra interface is a child of the container and not of the panel. Left alone, it
        // would appear again when the closing sequence shows the container.
        destroyAddUI(container);
        require(findObjectOfType<ImageTargetManager>(), "ImageTargetManager").startQuest();
        container.setActive(false);
        CameraDevice::of(engine()).start();
        return;
    }
    if (nextScreen == "Quit") {
        LastPanel->setActive(true);
        return;
    }
    // A press during a slide is dropped, so no second copy is made while the first still moves.
    // The two special names above are answered even then.
    if (!slideInprogress)
        ShowScreen(nextScreen);
}

void InfoPanelsController::PrevScreen()
{
    // Index 0 has no record before it, and -1 means that the last name was not found.
    if (slideInprogress || currentScreenInx < 1)
        return;
    int w = screenWidth();
    // The mirror image of NextScreen: with a width of 1080 the new panel goes from -540 to 540 and
    // the old one from 540 to 1620.
    setSlide(static_cast<float>(-(w / 2)), static_cast<float>(w / 2), static_cast<float>(w / 2),
             1.5f * static_cast<float>(w));
    // Goes back by position in the list, not along the chain of nextScreenName, so the order of
    // the records matters for this direction.
    ShowScreen(introScreens[currentScreenInx - 1].Title);
}

void InfoPanelsController::CloseApp()
{
    Application::of(engine()).quit();
}

// Works in the order copy, start the slide, look up, fill, retire the old panel. startPanel moves
// to the copy last, because the steps before it still need the old panel.
void InfoPanelsController::ShowScreen(const std::string& name)
{
    slideInprogress = true;
    GameObject& old = *startPanel;
    // hideStartPanel or the start of the quest may have hidden this panel; it is shown again
    // before it is copied and slides out.
    old.setActive(true);
    GameObject& container = require(old.parent(), "parent of the info panel");

    GameObject& panel = scene()->instantiate(old, &container);
    panel.setName("panel_" + name);
    panel.setAsFirstSibling();

    // The tween may finish after this component is gone, so the callback holds a Ref and tests it
    // instead of using this.
    Ref<InfoPanelsController> self(this);
    RectTransform& rect = rectOf(panel);
    rect.setAnchoredPosition({fromPositionNew, rect.anchoredPosition().y});
    TweenEngine::of(engine()).moveAnchoredX(rect, toPositionNew, kSlideSeconds).onComplete([self] {
        if (self)
            self->slideInprogress = false;
    });

    List<introScreen> matching;
    // Stays -1 when no Title equals the name, which also makes PrevScreen do nothing.
    currentScreenInx = -1;
    for (int i = 0; i < introScreens.count(); ++i)
        if (introScreens[i].Title == name) {
            if (currentScreenInx < 0)
                currentScreenInx = i;
            matching.add(introScreens[i]);
        }

    // No record of that name: this throws, and the copy slides in unfilled while the old panel
    // stays the shown one.
    const introScreen& screen = matching[0];
    require(panel.getComponent<Image>(), "image of " + panel.path()).setSprite(screen.background);
    require(require(panel.findChild("Image"), "child \"Image\" of " + panel.path()).getComponent<Image>(),
            "image of the child \"Image\"")
        .setSprite(screen.image);
    require(require(panel.findChild("Text"), "child \"Text\" of " + panel.path()).getComponent<Text>(),
            "text label of the child \"Text\"")
        .setText(screen.text);
    // Sets where the next press of NextScreen leads; a record with "quest" here makes that press
    // start the quest.
    nextScreen = screen.nextScreenName;

    if (screen.additionalUIpref) {
        // The old one goes first, since liveChild returns the first live child of that name and
        // two would be ambiguous.
        destroyAddUI(container);
        GameObject& extra = scene()->instantiate(*screen.additionalUIpref, &container);
        extra.setName("addUI");
    }

    destroyPanel(old);
    startPanel = &panel;
}

// Sends the outgoing panel to its end position and destroys it after kDestroyDelay. Its slide
// takes as long as that of the incoming copy, and whichever completes first clears
// slideInprogress.
void InfoPanelsController::destroyPanel(GameObject& panel)
{
    Ref<InfoPanelsController> self(this);
    RectTransform& rect = rectOf(panel);
    rect.setAnchoredPosition({fromPositionOld, rect.anchoredPosition().y});
    TweenEngine::of(engine()).moveAnchoredX(rect, toPositionOld, kSlideSeconds).onComplete([self] {
        if (self)
            self->slideInprogress = false;
    });
    startRoutine(destroyAfter(Ref<GameObject>(&panel), kDestroyDelay), "destroyPanel");
}

void InfoPanelsController::describe(TypeInfo<InfoPanelsController>& t)
{
    t.doc("The introduction and closing screens, on the flow controller's scene object.");
    t.field("startPanel", &InfoPanelsController::startPanel)
        .doc("The panel currently shown. In the scene it is the panel that the first screen copies; after "
             "each change of screen it is the newest copy.")
        .field("introScreens", &InfoPanelsController::introScreens)
        .doc("The list in use. It holds the introduction screens until the closing sequence replaces it with "
             "`outroScreens`.")
        .field("outroScreens", &InfoPanelsController::outroScreens)
        .doc("The closing screens.")
        .field("LastPanel", &InfoPanelsController::LastPanel)
        .doc("The panel shown for the next-screen name \"Quit\".")
        .field("currentScreenInx", &InfoPanelsController::currentScreenInx).state()
        .doc("Index in the list in use of the first record whose `Title` equals the name last shown; −1 if "
             "none.")
        .field("nextScreen", &InfoPanelsController::nextScreen)
        .doc("The name that `NextScreen` goes to.")
        .method("ShowScreensSequence", &InfoPanelsController::ShowScreensSequence)
        .method("ShowOutroScreen", &InfoPanelsController::ShowOutroScreen)
        .method("NextScreen", &InfoPanelsController::NextScreen)
        .method("PrevScreen", &InfoPanelsController::PrevScreen)
        .method("CloseApp", &InfoPanelsController::CloseApp);
}

} // namespace Zandor
