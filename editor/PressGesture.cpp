/*
 * Times a press across frames and calls the subclass's onLongPressDue once it has lasted long
 * enough.
 */
#include "editor/PressGesture.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"

using namespace zq;

void PressGesture::update()
{
    if (!down)
        return;
    // With holdTime 1 and frames of 0.4 seconds the sums run 0.4, 0.8, 1.2: the third frame fires.
    downTime += static_cast<float>(engine().deltaTime());
    if (downTime < holdTime)
        return;
    // Done before the hook, so the gesture is already idle while the hook runs.
    Reset();
    onLongPressDue();
}

void PressGesture::describe(TypeInfo<PressGesture>& t)
{
    t.doc("What the editor's two press gestures share: the pointer's down state and the long-press timing on "
          "game time.");
    t.field("holdTime", &PressGesture::holdTime)
        .doc("Seconds of game time a press must last to count as a long press.");
}
