/*
 * Shows or hides a step according to what the tracker reports about its sign. start subscribes to
 * the image target above the step and hides the step; each report then stores the previous and new
 * status, and HandleTrackableStatusChanged decides from that pair. Found and lost both go through
 * switchPresentation before the hook that step kinds override, and onDestroy ends the
 * subscription.
 */
#include "quest/iQuest.h"

#include "platform/media/AudioSource.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/media/Renderer.h"
#include "platform/scene/Require.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "quest/GameflowController.h"

using namespace zq;

namespace Zandor {

const char* const iQuest::kFindText =
    "Найдите такой символ,\nпрежде, чем закрыть окно.\n\nОпустите устройство камерой "
    "вниз перед сканированием.\n\nТелефон можно перевести \nв режим сна.";

void iQuest::start()
{
    mTrackable = getComponentInParent<ImageTargetBehaviour>();
    // Without an image target above it the step gets no reports, and F2 in update remains the way
    // to present it.
    if (mTrackable)
        mTrackable->registerOnStatusChanged(*this, &iQuest::OnTrackableStatusChanged);
    // Hides the step until a report counts as found. The call is virtual and reaches TrackLost, so
    // an override runs here before findTxt and startQpanel are set.
    OnTrackingLost();
    findTxt = kFindText;
    startQpanel = require(findObjectOfType<GameflowController>(), "the GameflowController").startQuestPanel;
}

void iQuest::update()
{
    // Skips both the status decision and the start panel check, so the step is presented even
    // while the panel is up.
    if (engine().keyDown(Key::F2))
        OnTrackingFound();
}

void iQuest::onDestroy()
{
    // Pairs with the registration in start, so the target keeps no callback into a destroyed step.
    if (mTrackable)
        mTrackable->unregisterOnStatusChanged(*this, &iQuest::OnTrackableStatusChanged);
    // The label is found by name in the scene and outlives the step, so its text is cleared here.
    require(require(find("questTimer"), "scene object \"questTimer\"").getComponent<Text>(),
            "the text label of \"questTimer\"")
        .setText("");
}

void iQuest::OnTrackableStatusChanged(const StatusChangeResult& statusChangeResult)
{
    m_PreviousStatus = statusChangeResult.previous;
    m_NewStatus = statusChangeResult.current;
    HandleTrackableStatusChanged();
}

void iQuest::HandleTrackableStatusChanged()
{
    // A found report while the start panel is up is dropped, not remembered: the player must
    // close the panel first, and the sign counts only from a later report.
    auto panelShown = [this] { return startQpanel->activeInHierarchy(); };
    switch (m_NewStatus) {
    case TrackingStatus::NoPose:
        OnTrackingLost();
        break;
    case TrackingStatus::Tracked:
        // Counts as found only from NoPose: ExtendedTracked to Tracked, for instance, changes
        // nothing, so TrackFound does not run again.
        if (m_PreviousStatus == TrackingStatus::NoPose && !panelShown())
            OnTrackingFound();
        break;
    case TrackingStatus::ExtendedTracked:
        // From NoPose this counts as found, from Tracked the step stays as it is, and from another
        // status, such as Limited, it is hidden.
        if (m_PreviousStatus == TrackingStatus::NoPose) {
            if (!panelShown())
                OnTrackingFound();
        } else if (m_PreviousStatus != TrackingStatus::Tracked) {
            OnTrackingLost();
        }
        break;
    // Neither status changes the presentation: a step on show stays on show, a hidden one stays
    // hidden.
    case TrackingStatus::Limited:
    case TrackingStatus::Detected:
        break;
    }
    m_CallbackReceivedOnce = true;
}

void iQuest::switchPresentation(bool on)
{
    GameObject& g = gameObject();
    auto renderers = g.getComponentsInChildren<Renderer>(true);
    auto colliders = g.getComponentsInChildren<Collider>(true);
    auto canvases = g.getComponentsInChildren<Canvas>(true);
    auto sources = g.getComponentsInChildren<AudioSource>(true);
    // Components are switched, not game objects, so the objects' own active state is left alone.
    for (auto* c : renderers)
        c->setEnabled(on);
    for (auto* c : colliders)
        c->setEnabled(on);
    for (auto* c : canvases)
        c->setEnabled(on);
    for (auto* c : sources)
        c->setEnabled(on);
}

void iQuest::OnTrackingFound()
{
    switchPresentation(true);
    // Runs after the switch, so an override can turn parts of the subtree off again and have the
    // last word.
    TrackFound();
}

void iQuest::OnTrackingLost()
{
    switchPresentation(false);
    TrackLost();
}

void iQuest::describe(TypeInfo<iQuest>& t)
{
    t.doc("One stage of the route, on the root of a step template.");
    t.field("recognitionImage", &iQuest::recognitionImage)
        .doc("The sign as the tracker must recognise it. LoadIT makes the runtime image target from it; the "
             "texture's name becomes the target's name. Set in the scene.")
        .field("signImage", &iQuest::signImage)
        .doc("The sign as shown to the player on the start panel, so that the player knows what to look for. "
             "Set in the scene.")
        .field("mTrackable", &iQuest::mTrackable)
        .doc("The image target above this step; looked up at start.")
        .field("m_PreviousStatus", &iQuest::m_PreviousStatus)
        .doc("Previous status from the latest status report.").state()
        .field("m_NewStatus", &iQuest::m_NewStatus)
        .doc("New status from the latest status report.").state()
        .field("m_CallbackReceivedOnce", &iQuest::m_CallbackReceivedOnce)
        .doc("Set to true at the end of every handled report. Nothing in the system reads it.").state()
        .field("StatusFilter", &iQuest::StatusFilter)
        .doc("Which tracking statuses count as found. Scene-settable; the found/lost decision does "
             "not consult it.")
        .field("startQpanel", &iQuest::startQpanel)
        .doc("The flow controller's start panel (`startQuestPanel`), looked up at start.")
        .field("findTxt", &iQuest::findTxt)
        .doc("The instruction shown on the start panel with the sign picture; assigned at start.");
}

} // namespace Zandor
