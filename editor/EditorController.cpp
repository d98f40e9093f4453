#include "editor/EditorController.h"

#include "platform/scene/Registry.h"

using namespace zq;

void EditorController::onLongPressDue()
{
    onLongPress.invoke();
    editorActive_ = !editorActive_;
}

void EditorController::describe(TypeInfo<EditorController>& t)
{
    t.field("onLongPress", &EditorController::onLongPress)
        .field("onClick", &EditorController::onClick)
        .field("editorActive", &EditorController::editorActive_);
}
