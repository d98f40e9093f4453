/*
 * Gives buttons operations to be bound to. Three of the components look up the map controller at
 * each call and pass the request on to it, while the fourth only writes to the log. Each describe
 * registers its operation under a string, which has to stay the same for bindings that use the
 * name.
 */
#include "editor/EditorButtons.h"

#include "map/MapController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"

using namespace zq;

namespace {

// Searches afresh at each call instead of keeping the result, so there is no stored reference to
// go stale; require stops the operation when the search finds nothing.
MapController& mapController(const Component& c)
{
    return require(c.findObjectOfType<MapController>(), "MapController");
}

} // namespace

void getGps::getGpsAction() { mapController(*this).SetTargetPoint(); }

void getGps::describe(TypeInfo<getGps>& t)
{
    t.doc("Binds the device position to the selected point.");
    t.method("getGpsAction", &getGps::getGpsAction);
}

void changeTargetPicture::ChangePicture() { mapController(*this).ChangePicture(); }

void changeTargetPicture::describe(TypeInfo<changeTargetPicture>& t)
{
    t.doc("Starts taking a new picture for the selected point.");
    t.field("questTargetSprite", &changeTargetPicture::questTargetSprite)
        .doc("Not read by its operation.")
        .field("shotButton", &changeTargetPicture::shotButton)
        .doc("Not read by its operation.")
        .field("newTargetImage", &changeTargetPicture::newTargetImage)
        .doc("Not read by its operation.")
        .method("ChangePicture", &changeTargetPicture::ChangePicture);
}

void makeShotcurrent::Shot() { mapController(*this).MakeScreenShot(); }

void makeShotcurrent::describe(TypeInfo<makeShotcurrent>& t)
{
    t.doc("Takes the shot.");
    t.method("Shot", &makeShotcurrent::Shot);
}

// Does not look up the map controller, so it needs none.
void questEdit::contextQuestEdit() { engine().log().debug("qEdit"); }

void questEdit::describe(TypeInfo<questEdit>& t)
{
    t.doc("Notes the edit request in the debug log.");
    t.method("contextQuestEdit", &questEdit::contextQuestEdit);
}
