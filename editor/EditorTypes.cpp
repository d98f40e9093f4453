/*
 * Enters the editor's components and one data record in the registry, each under a string name and
 * each component with its base type. The strings are separate from the C++ names, so renaming a
 * class does not change them.
 */
#include "editor/EditorTypes.h"

#include "editor/EditorButtons.h"
#include "editor/EditorController.h"
#include "editor/ScreenShotShare.h"
#include "editor/iQuestDataSendController.h"
#include "editor/PressGesture.h"
#include "editor/editoriquestSelector.h"
#include "platform/scene/Registry.h"

using namespace zq;

void registerEditorTypes(Registry& r)
{
    // Entered before the two gestures that name it as their base.
    r.component<PressGesture, Component>("PressGesture");
    r.component<EditorController, PressGesture>("EditorController");
    r.component<editoriquestSelector, PressGesture>("editoriquestSelector");
    r.component<getGps, Component>("getGps");
    r.component<changeTargetPicture, Component>("changeTargetPicture");
    r.component<makeShotcurrent, Component>("makeShotcurrent");
    r.component<questEdit, Component>("questEdit");
    // A data record, not a component, so it takes no base type.
    r.record<iQuestDataSendController::iQuestData>("iQuestData");
    r.component<iQuestDataSendController, Component>("iQuestDataSendController");
    r.component<ScreenShotShare, Component>("ScreenShotShare");
}
