/*
 * Gives the registry the map screen's types by name, in three groups: enumerations as pairs of
 * name and number, plain records, and components with Component as their base. It also holds the
 * description of GetQuestMapController, a component with a single field to describe. Nothing here
 * creates an object or keeps state; registerMapTypes only passes entries to the registry it is
 * given.
 */
#include "map/MapTypes.h"

#include "map/GetQuestMapController.h"
#include "map/GoogleMapsController.h"
#include "map/MapController.h"
#include "map/MapScreenToggle.h"
#include "map/mapZoomMove.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Image.h"

using namespace zq;

void GetQuestMapController::describe(TypeInfo<GetQuestMapController>& t)
{
    t.doc("Holds the map image of a quest for the scene; it has no behaviour of its own.");
    t.field("mapImage", &GetQuestMapController::mapImage).doc("The image that shows the quest's map.");
}

void registerMapTypes(Registry& r)
{
    // The numbers are written out, not cast from the enumerators, so a changed order or value in
    // GoogleMapColor has to be repeated here by hand. The same holds for the three enumerations
    // below.
    r.enumeration<GoogleMapColor>("GoogleMapColor", {{"black", 0}, {"brown", 1}, {"green", 2}, {"purple", 3},
                                                     {"yellow", 4}, {"blue", 5}, {"gray", 6}, {"orange", 7},
                                                     {"red", 8}, {"white", 9}});
    r.enumeration<GoogleMapMarker::GoogleMapMarkerSize>("GoogleMapMarkerSize", {{"Tiny", 0}, {"Small", 1}, {"Mid", 2}});
    r.enumeration<GoogleMapsController::MapType>("MapType",
                                                 {{"RoadMap", 0}, {"Satellite", 1}, {"Terrain", 2}, {"Hybrid", 3}});
    // Nested types go by their bare name, without the class around them:
    // MapController::qTargetStatus is known to the registry as "qTargetStatus".
    r.enumeration<MapController::qTargetStatus>("qTargetStatus", {{"show", 0}, {"place", 1}});
    r.record<GoogleMapLocation>("GoogleMapLocation");
    r.record<GoogleMapMarker>("GoogleMapMarker");
    r.record<GoogleMapPath>("GoogleMapPath");
    r.record<MapController::TargetPoints>("TargetPoints");
    r.record<MapController::uiTargets>("uiTargets");
    r.component<GoogleMapsController, Component>("GoogleMapsController");
    r.component<MapController, Component>("MapController");
    r.component<GetQuestMapController, Component>("GetQuestMapController");
    r.component<mapZoomMove, Component>("mapZoomMove");
    r.component<MapScreenToggle, Component>("MapScreenToggle");
}
