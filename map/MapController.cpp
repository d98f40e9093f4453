#include "map/MapController.h"

#include "map/GoogleMapsController.h"
#include "map/Locator.h"
#include "platform/scene/Engine.h"
#include "platform/core/FloatText.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "platform/render/FrameCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "quest/GameflowController.h"
#include "quest/iQuest.h"

using namespace zq;

namespace {

Text& firstLabel(const GameObject& g)
{
    auto labels = g.getComponentsInChildren<Text>();
    if (labels.empty())
        throw MissingReference("text label on " + g.path() + " or its children is missing");
    return *labels.front();
}

} // namespace

void MapController::Prepare()
{
    introPanel->setActive(false);
    startPanel->setActive(false);
    uiPanel->setActive(false);
    goalsPanel->setActive(false);
    googleMap->setActive(true);
    GetListQuest();
}

void MapController::GetListQuest()
{
    for (const TargetPoints& point : tPoints) {
        GameObject& entry = scene()->instantiate(*qImagePlate, questListScrool.get());
        requireComponent<Image>(entry, "image").setSprite(point.questTarget->signImage);
        firstLabel(entry).setText(point.questTarget->gameObject().name());
        uiTargets record;
        record.uiTargetGobject = &entry;
        qUITargets.add(std::move(record));
    }
}

void MapController::selectQuest(std::string qSprite)
{
    int found = -1;
    for (int i = 0; i < tPoints.size(); ++i) {
        const auto& sign = tPoints[i].questTarget->signImage;
        if (sign && sign->name() == qSprite) {
            found = i;
            break;
        }
    }
    if (found < 0)
        throw MissingReference("no target point has a sign picture named \"" + qSprite + "\"");
    selected_ = found;
    currrentQuest = tPoints[found];
    const Zandor::iQuest& step = *currrentQuest.questTarget;
    const std::shared_ptr<const Texture> picture = step.recognitionImage;
    require(picture.get(), "recognition picture of " + step.gameObject().path());
    currentQuestImage->setSprite(
        std::make_shared<Sprite>(picture->name(), picture, PixelRect{0, 0, picture->width(), picture->height()}));
    engine().log().debug("select quest " + step.gameObject().name());
}

void MapController::SetTargetPoint()
{
    startRoutine("Locator");
    startRoutine("settargetpoint");
}

Routine MapController::Locator()
{
    return ::Locator::run(
        *this,
        [this](float lon, float lat) {
            longitude = lon;
            latitude = lat;
        },
        nullptr);
}

MapController::uiTargets* MapController::entryShowing(const std::shared_ptr<const Sprite>& picture)
{
    for (uiTargets& t : qUITargets)
        if (t.uiTargetGobject) {
            const Image* image = t.uiTargetGobject->getComponent<Image>();
            if (image && image->sprite() == picture)
                return &t;
        }
    return nullptr;
}

Routine MapController::settargetpoint()
{
    co_await waitUntil([this] { return latitude != 0 && longitude != 0; });
    require(findObjectOfType<Zandor::GameflowController>(), "GameflowController")
        .AddMessage("set point refresh " + floatText(longitude) + " / " + floatText(latitude));
    currrentQuest.coordinates = floatText(latitude) + " / " + floatText(longitude);

    // The selection is one of the points (or the scene's own record, before the first selection):
    // what is written to it is written to that point.
    TargetPoints* point = selected_ >= 0 && selected_ < tPoints.size()
                              ? &tPoints[selected_]
                              : nullptr;
    if (!point)
        co_return;
    point->coordinates = currrentQuest.coordinates;
    if (point->status == qTargetStatus::place)
        co_return;

    const Zandor::iQuest& step = *point->questTarget;
    uiTargets* entry = entryShowing(step.signImage);
    if (!entry)
        throw MissingReference("no list entry shows the sign picture of " + step.gameObject().path());
    GameObject& g = *entry->uiTargetGobject;
    requireComponent<Image>(g, "image").setColor(Color{0, 1, 0, 1});
    Text& label = firstLabel(g);
    label.setText(label.text() + "\n" + point->coordinates);
    requireComponent<Button>(g, "button").setEnabled(false);

    point->status = qTargetStatus::place;
    currrentQuest = *point;

    newMarker.size = GoogleMapMarker::GoogleMapMarkerSize::Tiny;
    newMarker.color = GoogleMapColor::green;
    newMarker.label = step.gameObject().name();
    GoogleMapLocation& location = newMarker.locations[0];
    location.latitude = latitude;
    location.longitude = longitude;

    GoogleMapsController& maps = require(findObjectOfType<GoogleMapsController>(), "GoogleMapsController");
    maps.markers.add(newMarker);
    maps.updateListings(newMarker);
    maps.Refresh();

    int unplaced = 0;
    for (const TargetPoints& p : tPoints)
        if (p.status == qTargetStatus::show)
            ++unplaced;
    exitButton->setActive(unplaced == 0);
}

void MapController::ChangePicture() { startRoutine("ReplaceSprite"); }

Routine MapController::ReplaceSprite()
{
    shotButton->setActive(true);
    editPanel->setActive(false);
    const Zandor::iQuest& step = *currrentQuest.questTarget;
    uiTargets* entry = entryShowing(step.signImage);
    if (!entry)
        throw MissingReference("no list entry shows the sign picture of " + step.gameObject().path());
    entry->newTarget = newTargetImage;
    currentQuestImage->setSprite(newTargetImage);
    co_await waitUntil([this] { return !shotButton->activeInHierarchy(); });
    editPanel->setActive(true);
}

void MapController::MakeScreenShot()
{
    const auto capture = std::make_shared<const Texture>(captureScreen(engine()));
    // The square at the lower left: texture rows run top to bottom.
    newTargetImage = std::make_shared<Sprite>("shot", capture, PixelRect{0, capture->height() - 680, 680, 680});
    shotButton->setActive(false);
}

void MapController::TargetPoints::describe(TypeInfo<TargetPoints>& t)
{
    t.field("questTarget", &TargetPoints::questTarget)
        .field("coordinates", &TargetPoints::coordinates)
        .field("status", &TargetPoints::status)
        .field("newTargetImage", &TargetPoints::newTargetImage);
}

void MapController::uiTargets::describe(TypeInfo<uiTargets>& t)
{
    t.field("uiTargetGobject", &uiTargets::uiTargetGobject).field("newTarget", &uiTargets::newTarget);
}

void MapController::describe(TypeInfo<MapController>& t)
{
    t.field("googleMap", &MapController::googleMap)
        .field("questListScrool", &MapController::questListScrool)
        .field("qImagePlate", &MapController::qImagePlate)
        .field("currentQuestImage", &MapController::currentQuestImage)
        .field("longitude", &MapController::longitude)
        .field("latitude", &MapController::latitude)
        .field("exitButton", &MapController::exitButton)
        .field("shotButton", &MapController::shotButton)
        .field("editPanel", &MapController::editPanel)
        .field("newMarker", &MapController::newMarker)
        .field("introPanel", &MapController::introPanel)
        .field("startPanel", &MapController::startPanel)
        .field("contextPanel", &MapController::contextPanel)
        .field("uiPanel", &MapController::uiPanel)
        .field("goalsPanel", &MapController::goalsPanel)
        .field("currrentQuest", &MapController::currrentQuest)
        .field("tPoints", &MapController::tPoints)
        .field("newTargetImage", &MapController::newTargetImage)
        .field("qUITargets", &MapController::qUITargets)
        .method("Prepare", &MapController::Prepare)
        .method("selectQuest", &MapController::selectQuest)
        .method("SetTargetPoint", &MapController::SetTargetPoint)
        .method("ChangePicture", &MapController::ChangePicture)
        .method("MakeScreenShot", &MapController::MakeScreenShot)
        .method("SendPointList", &MapController::SendPointList)
        .routine("Locator", &MapController::Locator)
        .routine("settargetpoint", &MapController::settargetpoint)
        .routine("ReplaceSprite", &MapController::ReplaceSprite);
}
