/*
 * Builds in code the scene the map tests run on, and plays the user's part in it. The constructor
 * installs the HTTP, location and map services first, then creates the map view and the map
 * screen, and finally wires both controllers to those objects and lists three steps as target
 * points. The helpers click entries, place points and read back entry texts and messages, running
 * the frames those actions need.
 */
#include "tests/map/MapFixture.h"

#include "editor/editoriquestSelector.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "quest/iQuest.h"

#include <sstream>

namespace zq::test {

MapFixture::MapFixture()
{
    Engine& e = engine();
    auto httpBackend = std::make_unique<ScriptedHttpBackend>();
    // The raw pointer is taken before the move, which empties httpBackend. The client owns the
    // backend from then on, so http is valid only as long as the client keeps it; location below
    // works the same way.
    http = httpBackend.get();
    HttpClient::install(e, std::move(httpBackend));
    auto locationBackend = std::make_unique<ScriptedLocationBackend>();
    location = locationBackend.get();
    LocationService::install(e, std::move(locationBackend));
    permissions = &Permissions::of(e);
    auto s = std::make_shared<MapService>();
    // An https address is required here, since the key is refused over plain http to other
    // machines. Names under .test are reserved and belong to no real site.
    s->host = "https://maps.test";
    s->iconHost = "https://icons.test";
    service = &e.installService(s);

    // The map view, hidden until the map screen opens.
    mapView = &mapUi("GoogleMap", nullptr, false);
    GameObject& picture = mapUi("MapImage", mapView);
    mapImage = &picture.addComponent<RawImage>();
    mapImage->setTexture(QuestFixture::picture("placeholder"));
    noGps = &mapUi("NoGPS", mapView, false);
    maps = &mapView->addComponent<GoogleMapsController>();
    maps->map = &picture;
    maps->GoogleApiKey = "KEY";
    maps->noGPSbutton = noGps;
    GoogleMapMarker device;
    device.size = GoogleMapMarker::GoogleMapMarkerSize::Tiny;
    device.color = GoogleMapColor::red;
    device.label = "A";
    // The controller writes the device's fix into this location, so the slot must exist
    // beforehand.
    device.locations.add(GoogleMapLocation{});
    maps->markers.add(device);

    mapScreen = &mapUi("MapScreen", nullptr);
    map = &mapScreen->addComponent<MapController>();
    list = &mapUi("List", mapScreen);
    exitButton = &mapUi("Exit", mapScreen, false);
    shotButton = &mapUi("Shot", mapScreen, false);
    editPanel = &mapUi("Edit", mapScreen);
    contextPanel = &mapUi("Context", mapScreen, false);
    uiPanel = &mapUi("UiPanel", nullptr);
    goalsPanel = &mapUi("Goals", nullptr);
    currentImage = &mapUi("Current", mapScreen).addComponent<Image>();

    // The entry template: an image, a button, a label below, the selector bound as the scene binds it.
    plate_ = std::make_unique<GameObject>("Plate");
    // The template is owned by the fixture and never added to the scene.
    plate_->replaceTransform(std::make_unique<RectTransform>());
    plate_->addComponent<Image>();
    plate_->addComponent<Button>();
    auto& selector = plate_->addComponent<editoriquestSelector>();
    // Handlers are bound by method name, so the compiler will not notice if a method of the
    // selector is renamed.
    selector.onClick.addPersistentListener({Ref<Object>(&selector), "SelectQuest", {}});
    selector.onLongPress.addPersistentListener({Ref<Object>(&selector), "contextQuestEdit", {}});
    auto label = std::make_unique<GameObject>("Label");
    label->replaceTransform(std::make_unique<RectTransform>());
    label->addComponent<Text>();
    plate_->adoptChild(std::move(label));
    plate = plate_.get();

    map->googleMap = mapView;
    map->questListScrool = list;
    map->qImagePlate = plate;
    map->currentQuestImage = currentImage;
    map->exitButton = exitButton;
    map->shotButton = shotButton;
    map->editPanel = editPanel;
    map->introPanel = introPanel;
    map->startPanel = startPanel;
    map->contextPanel = contextPanel;
    map->uiPanel = uiPanel;
    map->goalsPanel = goalsPanel;
    map->newMarker.locations.add(GoogleMapLocation{});
    // The order matters: tests use one index for steps, tPoints and the listed entries. Each sign
    // picture is named after its step, such as sign_Q2_Tram, and selection searches by that name.
    for (const char* name : {"Q1_Fountain", "Q2_Tram", "A1_Tower"}) {
        GameObject& step = makeStep(name, std::string("sign_") + name);
        steps.push_back(&step);
        MapController::TargetPoints p;
        p.questTarget = &questOf(step);
        map->tPoints.add(p);
    }
}

// The active state is set before the object enters the scene, so a hidden one gets no hooks on
// entry. The scene takes ownership.
GameObject& MapFixture::mapUi(const std::string& name, GameObject* parent, bool active)
{
    auto g = std::make_unique<GameObject>(name);
    g->replaceTransform(std::make_unique<RectTransform>());
    g->setActive(active);
    return scene().add(std::move(g), parent);
}

// Throws if the entry has no Text below it, because at(0) checks its range.
std::string MapFixture::entryText(int i) { return entry(i).getComponentsInChildren<Text>().at(0)->text(); }

// Goes through Input instead of calling the controller, so the entry's button and bound handler
// are tested too.
void MapFixture::select(int i)
{
    Input::of(engine()).click(entry(i));
    step();
}

// The placement may not use the values given here. If the controller still holds an earlier
// position it goes ahead with that one, and this fix arrives during the wait, ready for the next
// placement.
void MapFixture::placeAt(float latitude, float longitude)
{
    location->setFix(latitude, longitude);
    map->SetTargetPoint();
    runFor(1.2); // the locator's first one-second poll
}

// A mark is a character offset into the info text, not a number of messages.
size_t MapFixture::messageMark() const { return infoText().size(); }

// The mark must not lie beyond the end of the text, or substr throws; a mark exactly at the end
// gives an empty list.
std::vector<std::string> MapFixture::messagesSince(size_t mark) const
{
    std::vector<std::string> lines;
    std::istringstream in(infoText().substr(mark));
    std::string l;
    while (std::getline(in, l))
        if (!l.empty())
            lines.push_back(l);
    return lines;
}

} // namespace zq::test
