#pragma once

#include "map/GoogleMapLocation.h"
#include "map/GoogleMapMarker.h"
#include "map/GoogleMapPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/services/HttpClient.h"

#include <string>
#include <utility>
#include <vector>

namespace zq {
template <class T> class TypeInfo;
}

// The static map picture of the map view: builds the request from its settings and markers once
// the device has been located, fetches the picture and shows it in the raw image of `map`.
class GoogleMapsController : public zq::Component
{
public:
    enum class MapType { RoadMap = 0, Satellite = 1, Terrain = 2, Hybrid = 3 };

    zq::Ref<zq::GameObject> map; // carries the raw image
    std::string GoogleApiKey;    // never logged or dumped
    GoogleMapLocation centerLocation;
    int zoom = 13;
    MapType mapType = MapType::RoadMap;
    int size = 512;
    bool doubleResolution = false;
    // The first is the device marker; the map controller appends more.
    zq::List<GoogleMapMarker> markers;
    zq::List<GoogleMapPath> paths; // not part of the request
    float longitude = 0;
    float latitude = 0;
    zq::Ref<zq::GameObject> noGPSbutton;

    void awake() override;
    void onDisable() override;
    // Locates the device again and asks for a new picture.
    void Refresh();

    zq::Routine Locator();
    zq::Routine RequestMap();

    // The query as key and value pairs, values as the request text has them (decoded where the
    // format says so).
    std::vector<std::pair<std::string, std::string>> queryPairs() const;
    // The query text, as it reads: center=55.75,37.61&zoom=13&...&key=KEY.
    std::string queryText() const;
    // The query as it is sent: each value percent-encoded, so that no label, address or key can
    // end a value or add a parameter.
    std::string wireQuery() const;

    // Makes every listing of that record show it as it is now (see GoogleMapMarker).
    void updateListings(const GoogleMapMarker& record);

    static const char* mapTypeName(MapType t); // lower case, as sent
    static void describe(zq::TypeInfo<GoogleMapsController>& t);

private:
    zq::HttpRequestHandle fetch_; // the picture request in flight
};
