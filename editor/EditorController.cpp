/*
 * Supplies the action for the long press that PressGesture times: it raises the bound event, then
 * flips the mode flag. A click does nothing here.
 */
#include "editor/EditorController.h"

#include "platform/scene/Registry.h"

using namespace zq;

void EditorController::onLongPressDue()
{
    // Listeners run before the flip, so they still see the old flag, and a value they set is
    // inverted below.
    onLongPress.invoke();
    editorActive_ = !editorActive_;
}

void EditorController::describe(TypeInfo<EditorController>& t)
{
    t.doc("A control whose long press switches editor mode: flips editorActive and raises onLongPress.");
    t.field("onLongPress", &EditorController::onLongPress)
        .doc("Raised when a long press completes. Bound in the scene.")
        .field("onClick", &EditorController::onClick)
        .doc("Never raised.")
        .field("editorActive", &EditorController::editorActive_)
        .doc("Editor mode flag; flipped at every long press. Starts false. Nothing in the system reads it.");
}
