/*
 * Holds one finger's state from press to release, and the focused field beyond it, so typing can
 * go on after the finger lifts. A gathered move is sent before the touch ends, so the engine gets
 * the two in order.
 */
#include "platform/desktop/PointerBridge.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiRaycast.h"

namespace zq {

void PointerBridge::press(Vec2 p)
{
    // A second press without a release first ends the old touch, at the new point.
    if (down_)
        release(p);
    Input& in = Input::of(engine_);
    flush();
    in.beginTouch(p);
    down_ = true;
    UiHit hit = uiHitAt(engine_, p);
    field_ = nullptr;
    if (hit.target) {
        in.pointerDown(*hit.target);
        pressed_ = Ref<GameObject>(hit.target);
        if (auto* f = hit.target->getComponent<InputField>(); f && f->editable())
            field_ = Ref<GameObject>(hit.target);
        return;
    }
    pressed_ = nullptr;
    if (picker_)
        if (GameObject* g = picker_(p))
            in.touchObject(*g);
}

void PointerBridge::drag(Vec2 p)
{
    if (down_)
        pendingMove_ = p;
}

void PointerBridge::release(Vec2 p)
{
    if (!down_)
        return;
    Input& in = Input::of(engine_);
    flush();
    in.endTouch(p);
    down_ = false;
    if (GameObject* g = pressed_.get()) {
        in.pointerUp(*g);
        // The hit test is repeated at the release point, since the finger may have slid off.
        if (uiHitAt(engine_, p).target == g)
            in.click(*g);
    }
    pressed_ = nullptr;
}

void PointerBridge::flush()
{
    if (pendingMove_ && down_)
        Input::of(engine_).moveTouch(*pendingMove_);
    pendingMove_.reset();
}

GameObject* PointerBridge::focusedField() const
{
    // A hidden field is kept, not forgotten: it takes typing again once shown.
    GameObject* g = field_.get();
    return g && g->activeInHierarchy() ? g : nullptr;
}

} // namespace zq
