#include "editor/EditorButtons.h"

#include "map/MapController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"

using namespace zq;

namespace {

MapController& mapController(const Component& c)
{
    return require(c.findObjectOfType<MapController>(), "MapController");
}

} // namespace

void getGps::getGpsAction() { mapController(*this).SetTargetPoint(); }

void getGps::describe(TypeInfo<getGps>& t) { t.method("getGpsAction", &getGps::getGpsAction); }

void changeTargetPicture::ChangePicture() { mapController(*this).ChangePicture(); }

void changeTargetPicture::describe(TypeInfo<changeTargetPicture>& t)
{
    t.field("questTargetSprite", &changeTargetPicture::questTargetSprite)
        .field("shotButton", &changeTargetPicture::shotButton)
        .field("newTargetImage", &changeTargetPicture::newTargetImage)
        .method("ChangePicture", &changeTargetPicture::ChangePicture);
}

void makeShotcurrent::Shot() { mapController(*this).MakeScreenShot(); }

void makeShotcurrent::describe(TypeInfo<makeShotcurrent>& t) { t.method("Shot", &makeShotcurrent::Shot); }

void questEdit::contextQuestEdit() { engine().log().debug("qEdit"); }

void questEdit::describe(TypeInfo<questEdit>& t) { t.method("contextQuestEdit", &questEdit::contextQuestEdit); }
