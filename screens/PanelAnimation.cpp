/*
 * Moves a panel with tweens. onEnable switches the doTween children on, places the panel two
 * screen sizes away, brings it to 0 and picks the departure that belongs to this arrival. Hide
 * starts the camera and then the routine hide, which after a short wait switches those children
 * off and runs the chosen departure. Each departure deactivates the object when its tween
 * completes, so the next showing begins with onEnable again.
 */
#include "screens/PanelAnimation.h"

#include "platform/ar/CameraDevice.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "screens/doTween.h"

using namespace zq;

namespace {

// Read anew at each call, so a movement uses the screen size of the moment it starts.
float screenW(Engine& e)
{
    return float(Screen::of(e).width());
}
float screenH(Engine& e)
{
    return float(Screen::of(e).height());
}

} // namespace

// Looked up on each use; a panel whose transform is no RectTransform fails here, with its path in
// the message.
RectTransform& PanelAnimation::rect() const
{
    return require(dynamic_cast<RectTransform*>(&transform()), "the RectTransform of " + gameObject().path());
}

void PanelAnimation::onEnable()
{
    // hide switched these objects off before the last departure, so the search has to reach
    // inactive ones too.
    for (doTween* marker : getComponentsInChildren<doTween>(true))
        marker->gameObject().setActive(true);
    // A panel from the top leaves at the bottom and the other way round, so it crosses the screen
    // in one direction; the sideways arrivals both leave with Fade.
    switch (selectAnimAwake) {
    case AnimatIn::FromTop:
        selectAnimDisable = AnimatOut::toBottom;
        Top();
        break;
    case AnimatIn::FromBottom:
        selectAnimDisable = AnimatOut::toTop;
        Bottom();
        break;
    case AnimatIn::FromLeft:
        selectAnimDisable = AnimatOut::Fade;
        Left();
        break;
    case AnimatIn::FromRight:
        selectAnimDisable = AnimatOut::Fade;
        Right();
        break;
    }
}

void PanelAnimation::Hide()
{
    // Closing a panel is how the camera runs again after a step showed its sign, so ask every time.
    CameraDevice::of(engine()).start();
    // Started by name, so it relies on describe registering the routine as "hide".
    startRoutine("hide");
}

Routine PanelAnimation::hide()
{
    // Counted in real time and not in game time.
    co_await waitForSecondsRealtime(0.1);
    for (doTween* marker : getComponentsInChildren<doTween>(false))
        marker->gameObject().setActive(false);
    switch (selectAnimDisable) {
    case AnimatOut::Fade:
        Fade();
        break;
    case AnimatOut::toBottom:
        toBottom();
        break;
    case AnimatOut::toTop:
        toTop();
        break;
    }
}

// Axis 0 is x and any other value is y; the other coordinate keeps its value. For Top on a screen
// 1920 high, y jumps to 3840 and reaches 0 after time seconds; Bottom starts at -3840.
void PanelAnimation::arrive(int axis, float from)
{
    RectTransform& r = rect();
    Vec2 p = r.anchoredPosition();
    (axis == 0 ? p.x : p.y) = from;
    r.setAnchoredPosition(p);
    TweenEngine& tweens = TweenEngine::of(engine());
    if (axis == 0)
        tweens.moveAnchoredX(r, 0, time);
    else
        tweens.moveAnchoredY(r, 0, time);
}

void PanelAnimation::Top()
{
    arrive(1, 2 * screenH(engine()));
}
void PanelAnimation::Bottom()
{
    arrive(1, -2 * screenH(engine()));
}
void PanelAnimation::Left()
{
    arrive(0, -2 * screenW(engine()));
}
void PanelAnimation::Right()
{
    arrive(0, 2 * screenW(engine()));
}

void PanelAnimation::leaveVertically(float y)
{
    TweenEngine::of(engine()).moveAnchoredY(rect(), y, time).onComplete([this] { gameObject().setActive(false); });
}

void PanelAnimation::toTop()
{
    leaveVertically(2 * screenH(engine()));
}
void PanelAnimation::toBottom()
{
    leaveVertically(-2 * screenH(engine()));
}

void PanelAnimation::Fade()
{
    TweenEngine::of(engine()).rotateLocal(transform(), Vec3{0, 90, 0}, time).onComplete([this] {
        gameObject().setActive(false);
        // Turned back once the panel is hidden. An arrival only changes the position, so without
        // this the next showing would still be edge-on.
        transform().setLocalRotation(Quat::identity());
    });
}

void PanelAnimation::describe(TypeInfo<PanelAnimation>& t)
{
    t.doc("Flies a panel in from an edge of the screen whenever it is shown; Hide (bound to a button) starts "
          "the camera again and sends the panel away, then hides it.");
    t.field("selectAnimAwake", &PanelAnimation::selectAnimAwake)
        .doc("How the panel arrives.")
        .field("selectAnimDisable", &PanelAnimation::selectAnimDisable)
        .doc("How the panel leaves. Overwritten each time the panel is shown, so the scene value "
             "only matters before the first showing.")
        .field("time", &PanelAnimation::time)
        .doc("Duration of every arrival and departure.")
        .method("Hide", &PanelAnimation::Hide)
        .method("Top", &PanelAnimation::Top)
        .method("Bottom", &PanelAnimation::Bottom)
        .method("Left", &PanelAnimation::Left)
        .method("Right", &PanelAnimation::Right)
        .method("toTop", &PanelAnimation::toTop)
        .method("toBottom", &PanelAnimation::toBottom)
        .method("Fade", &PanelAnimation::Fade)
        .routine("hide", &PanelAnimation::hide);
}
