/*
 * Feeds frame time to the shared long-press timer and, when it fires, raises the event and toggles
 * editor mode.
 */
#include "editor/EditorController.h"

#include "editor/LongPress.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

using namespace zq;

void EditorController::update()
{
    if (!longPressFires(down, downTime, holdTime, static_cast<float>(engine().deltaTime())))
        return;
    // Listeners run before the flip: on the first long press they still read editorActive() as
    // false, and it becomes true once they return.
    onLongPress.invoke();
    editorActive_ = !editorActive_;
}

void EditorController::describe(TypeInfo<EditorController>& t)
{
    t.field("holdTime", &EditorController::holdTime)
        .field("onLongPress", &EditorController::onLongPress)
        .field("onClick", &EditorController::onClick)
        .field("editorActive", &EditorController::editorActive_);
}
