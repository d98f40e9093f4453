#pragma once

// The map screen's scene contract built in code on the quest fixture: the map view with its raw
// image and GoogleMapsController (hidden until Prepare shows it), the map controller with its
// panels, list and entry template, three step templates as target points, and the scripted
// network and location. Nothing runs until begin().

#include "map/GoogleMapsController.h"
#include "map/MapController.h"
#include "map/MapService.h"
#include "platform/services/LocationService.h"
#include "platform/services/Permissions.h"
#include "platform/services/ScriptedHttpBackend.h"
#include "platform/ui/RawImage.h"
#include "tests/helpers/QuestFixture.h"

namespace zq::test {

class MapFixture : public QuestFixture
{
public:
    MapFixture();
    using QuestFixture::begin;
    using QuestFixture::engine;
    using QuestFixture::failures;
    using QuestFixture::runFor;
    using QuestFixture::scene;
    using QuestFixture::step;

    GameObject& mapUi(const std::string& name, GameObject* parent, bool active = true);
    // The list entry made for point i (by Prepare).
    GameObject& entry(int i) { return *map->qUITargets[i].uiTargetGobject; }
    std::string entryText(int i);
    // Taps the entry of point i (its selector selects the point).
    void select(int i);
    void placeAt(float latitude, float longitude);
    // The lines the message log gained since mark.
    std::vector<std::string> messagesSince(size_t mark) const;
    size_t messageMark() const;

    ScriptedHttpBackend* http = nullptr;
    ScriptedLocationBackend* location = nullptr;
    Permissions* permissions = nullptr;
    MapService* service = nullptr;

    GameObject* mapView = nullptr; // "GoogleMap", hidden
    GoogleMapsController* maps = nullptr;
    RawImage* mapImage = nullptr;
    GameObject* noGps = nullptr;
    GameObject* mapScreen = nullptr;
    MapController* map = nullptr;
    GameObject* list = nullptr;
    GameObject* exitButton = nullptr;
    GameObject* shotButton = nullptr;
    GameObject* editPanel = nullptr;
    GameObject* contextPanel = nullptr;
    GameObject* uiPanel = nullptr;
    GameObject* goalsPanel = nullptr;
    Image* currentImage = nullptr;
    GameObject* plate = nullptr; // the entry template
    std::vector<GameObject*> steps;

private:
    std::unique_ptr<GameObject> plate_;
};

// A map world of its own, for tests that play one case per world.
struct MapWorld : MapFixture
{
    void TestBody() override {}
};

} // namespace zq::test
