/*
 * Enters the editor's gesture and button components in the type registry, each under its own class
 * name and with Component as its base.
 */
#include "editor/EditorTypes.h"

#include "editor/EditorButtons.h"
#include "editor/EditorController.h"
#include "editor/editoriquestSelector.h"
#include "platform/engine/Registry.h"

using namespace zq;

// A component added to this group needs a line here to be known to the registry by name.
void registerEditorTypes(Registry& r)
{
    r.component<EditorController, Component>("EditorController");
    r.component<editoriquestSelector, Component>("editoriquestSelector");
    r.component<getGps, Component>("getGps");
    r.component<changeTargetPicture, Component>("changeTargetPicture");
    r.component<makeShotcurrent, Component>("makeShotcurrent");
    r.component<questEdit, Component>("questEdit");
}
