/*
 * Lists the quest points and binds the device position to the selected one. Prepare builds the
 * list, selectQuest picks a point, and SetTargetPoint starts two routines that meet in longitude
 * and latitude: one writes them, the other waits for them. A point and its list entry are tied
 * together by the sign's Sprite object, not by index or name. currrentQuest is a copy of a point,
 * so selected_ keeps the way back to the original. Taking a new picture works by a similar
 * meeting, with the shot button's visibility as the signal.
 */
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

// Throws with the object's path when there is no label, so that a wrongly built list template is
// named instead of an empty vector being read.
Text& firstLabel(const GameObject& g)
{
    auto labels = g.getComponentsInChildren<Text>();
    if (labels.empty())
        throw MissingReference("text label on " + g.path() + " or its children is missing");
    return *labels.front();
}

} // namespace

// To be run once: GetListQuest appends entries and clears nothing, so a second run would list each
// point twice. MapScreenToggle keeps to this with its prepared_ flag.
void MapController::Prepare()
{
    introPanel->setActive(false);
    startPanel->setActive(false);
    uiPanel->setActive(false);
    goalsPanel->setActive(false);
    googleMap->setActive(true);
    GetListQuest();
}

// Each entry shows the point's own signImage object, not a copy. entryShowing relies on that
// identity later to find the entry again.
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

// Takes the name of a sign picture; the first point with that name wins, so names have to differ
// for each point to be reachable. An unknown name throws before the present selection is touched.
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
    // The index and the copy change together; settargetpoint writes through the index and reads
    // from the copy.
    selected_ = found;
    currrentQuest = tPoints[found];
    const Zandor::iQuest& step = *currrentQuest.questTarget;
    const std::shared_ptr<const Texture> picture = step.recognitionImage;
    require(picture.get(), "recognition picture of " + step.gameObject().path());
    // The recognition picture is a bare texture, so it is wrapped in a sprite that covers it
    // whole: 1024 by 768 pixels gives the rectangle 0, 0, 1024, 768.
    currentQuestImage->setSprite(
        std::make_shared<Sprite>(picture->name(), picture, PixelRect{0, 0, picture->width(), picture->height()}));
    engine().log().debug("select quest " + step.gameObject().name());
}

// The order of the two routines does not matter, since the second waits for the values the first
// writes. Both names have to match those registered in describe.
void MapController::SetTargetPoint()
{
    startRoutine("Locator");
    startRoutine("settargetpoint");
}

// The leading :: is needed, because inside this class the plain name Locator means this very
// method. No failure callback is given: a failed search leaves its message and does not touch
// longitude or latitude.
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

// Compares pointers, so an equal picture held in another Sprite object does not match. The result
// points into qUITargets and is meant for use before that list changes.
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
    // Zero in either value stands for "no fix yet".
    co_await waitUntil([this] { return latitude != 0 && longitude != 0; });
    require(findObjectOfType<Zandor::GameflowController>(), "GameflowController")
        .AddMessage("set point refresh " + floatText(longitude) + " / " + floatText(latitude));
    currrentQuest.coordinates = floatText(latitude) + " / " + floatText(longitude);

    // The selection is one of the points (or the scene's own record, before the first selection):
    // what is written to it is written to that point.
    TargetPoints* point = selected_ >= 0 && selected_ < tPoints.size()
                              ? &tPoints[selected_]
                              : nullptr;
    // Before the first selection there is no point to place, so the position stays in
    // currrentQuest alone, with no marker and no change to the list.
    if (!point)
        co_return;
    // A point that is already placed takes the new text and stops at the next check; its list
    // label and its marker keep the first placement.
    point->coordinates = currrentQuest.coordinates;
    if (point->status == qTargetStatus::place)
        co_return;

    const Zandor::iQuest& step = *point->questTarget;
    uiTargets* entry = entryShowing(step.signImage);
    // Thrown while the point is still `show`, so a point without an entry is not counted as placed
    // when the exit button is decided.
    if (!entry)
        throw MissingReference("no list entry shows the sign picture of " + step.gameObject().path());
    GameObject& g = *entry->uiTargetGobject;
    requireComponent<Image>(g, "image").setColor(Color{0, 1, 0, 1});
    Text& label = firstLabel(g);
    // Appends to the name, giving for example "Gate", a line break and "55.75 / 37.61". The status
    // check above keeps a second position from being added.
    label.setText(label.text() + "\n" + point->coordinates);
    requireComponent<Button>(g, "button").setEnabled(false);

    point->status = qTargetStatus::place;
    // Copied back so that the selection also carries the new status.
    currrentQuest = *point;

    newMarker.size = GoogleMapMarker::GoogleMapMarkerSize::Tiny;
    newMarker.color = GoogleMapColor::green;
    newMarker.label = step.gameObject().name();
    // newMarker is one record filled in anew for each placement. Index 0 has to exist already;
    // nothing here adds a location.
    GoogleMapLocation& location = newMarker.locations[0];
    location.latitude = latitude;
    location.longitude = longitude;

    GoogleMapsController& maps = require(findObjectOfType<GoogleMapsController>(), "GoogleMapsController");
    // The marker has to be in the list and its listings brought up to date before Refresh, which
    // leads to a request built from those markers.
    maps.markers.add(newMarker);
    maps.updateListings(newMarker);
    maps.Refresh();

    int unplaced = 0;
    for (const TargetPoints& p : tPoints)
        if (p.status == qTargetStatus::show)
            ++unplaced;
    // With three points of which two are placed, unplaced is 1 and the button is hidden; placing
    // the third brings it to 0 and shows the button.
    exitButton->setActive(unplaced == 0);
}

void MapController::ChangePicture() { startRoutine("ReplaceSprite"); }

Routine MapController::ReplaceSprite()
{
    // Has to be shown before the wait below, which ends as soon as the button is not visible;
    // otherwise it would end at once. MakeScreenShot ends it by hiding the button, and hiding one
    // of its parents does the same.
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

// Cuts a square of 680 pixels from the capture, which therefore has to be at least that wide and
// high. With a height of 1920 the square starts at row 1240 and ends at the bottom edge. Each shot
// makes a new Sprite, so a record that holds an earlier one keeps its picture.
void MapController::MakeScreenShot()
{
    const auto capture = std::make_shared<const Texture>(captureScreen(engine()));
    // The square at the lower left: texture rows run top to bottom.
    newTargetImage = std::make_shared<Sprite>("shot", capture, PixelRect{0, capture->height() - 680, 680, 680});
    shotButton->setActive(false);
}

void MapController::TargetPoints::describe(TypeInfo<TargetPoints>& t)
{
    t.doc("One quest step and the place of its sign.");
    t.field("questTarget", &TargetPoints::questTarget)
        .doc("The step whose sign marks this point. The name of the step's scene object is the point's name; "
             "the step's `signImage` is the point's list picture; its `recognitionImage` is shown when the "
             "point is selected.")
        .field("coordinates", &TargetPoints::coordinates)
        .doc("The placement's position as text: latitude, \" / \", longitude. Written at each placement.")
        .field("status", &TargetPoints::status)
        .doc("`show` until the point is placed, then `place`.")
        .field("newTargetImage", &TargetPoints::newTargetImage)
        .doc("A replacement picture for the point. Authored in the scene; nothing in the system writes it. "
             "The upload collects it.");
}

void MapController::uiTargets::describe(TypeInfo<uiTargets>& t)
{
    t.doc("A list entry made for a point.");
    t.field("uiTargetGobject", &uiTargets::uiTargetGobject)
        .doc("The list entry created for a point.")
        .field("newTarget", &uiTargets::newTarget)
        .doc("The picture stored for this entry by `ReplaceSprite`.");
}

// The routine names given here are the strings that SetTargetPoint and ChangePicture pass to
// startRoutine, so a rename has to be made in both places.
void MapController::describe(TypeInfo<MapController>& t)
{
    t.doc("The organiser's map screen: lists the quest's target points, binds the device position to the "
          "selected one, asks the static map for a picture with its marker, and takes shots as new pictures "
          "for points.");
    t.field("googleMap", &MapController::googleMap)
        .doc("The map view; `Prepare` shows it.")
        .field("questListScrool", &MapController::questListScrool)
        .doc("The content object of the scrolling list; list entries are created as its children.")
        .field("qImagePlate", &MapController::qImagePlate)
        .doc("The list entry template: an image, a button, a text label on it or a child, and the "
             "editoriquestSelector component.")
        .field("currentQuestImage", &MapController::currentQuestImage)
        .doc("Shows the picture of the selected point.")
        .field("longitude", &MapController::longitude).state()
        .doc("Device longitude in degrees, written by this component's locator. Starts at its scene value, "
             "normally 0; never cleared after a fix.")
        .field("latitude", &MapController::latitude)
        .doc("Device latitude in degrees, likewise.").state()
        .field("exitButton", &MapController::exitButton)
        .doc("The exit button of the map screen; shown when no point is left in state `show`.")
        .field("shotButton", &MapController::shotButton)
        .doc("The button that takes a shot for a new picture (it calls `MakeScreenShot` through the editor's shot control).")
        .field("editPanel", &MapController::editPanel)
        .doc("The editing panel; hidden while a new picture is being taken.")
        .field("newMarker", &MapController::newMarker)
        .doc("The marker record that placement fills in and hands to the static map. The scene gives it at "
             "least one location.")
        .field("introPanel", &MapController::introPanel)
        .doc("The quest's introduction panel; hidden when the map screen opens.")
        .field("startPanel", &MapController::startPanel)
        .doc("The quest's start panel; hidden when the map screen opens.")
        .field("contextPanel", &MapController::contextPanel)
        .doc("The context menu of a list entry; shown by a long press on an entry.")
        .field("uiPanel", &MapController::uiPanel)
        .doc("The quest's main UI panel; hidden when the map screen opens.")
        .field("goalsPanel", &MapController::goalsPanel)
        .doc("The goals strip; hidden when the map screen opens.")
        .field("currrentQuest", &MapController::currrentQuest).state()
        .doc("The selected point. Until the first `selectQuest` it holds the scene's record, which is none "
             "of the points.")
        .field("tPoints", &MapController::tPoints)
        .doc("The quest's target points, in scene order.")
        .field("newTargetImage", &MapController::newTargetImage).state()
        .doc("The picture of the latest shot; written by `MakeScreenShot`. Starts at its scene value, "
             "normally none.")
        .field("qUITargets", &MapController::qUITargets).state()
        .doc("One record per created list entry, in creation order. Starts with its scene content, normally "
             "empty.")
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
