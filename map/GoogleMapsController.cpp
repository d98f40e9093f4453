/*
 * Gets the static map picture for the device position and shows it in the map view. A refresh
 * starts two routines that meet in the latitude and longitude fields: one locates the device and
 * writes them, the other waits until both are non-zero, builds the query from the settings and
 * markers, and fetches the picture. A loaded picture sets both fields back to zero, so the next
 * refresh waits for a new position. The handle of the running request is kept so that hiding the
 * map or a newer request can cancel it.
 */
#include "map/GoogleMapsController.h"

#include "map/Locator.h"
#include "map/MapService.h"
#include "platform/scene/Engine.h"
#include "platform/core/FloatText.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "platform/services/HttpClient.h"
#include "platform/services/PictureFetch.h"
#include "platform/ui/RawImage.h"
#include "quest/GameflowController.h"

using namespace zq;

const char* GoogleMapsController::mapTypeName(MapType t)
{
    switch (t) {
    case MapType::RoadMap: return "roadmap";
    case MapType::Satellite: return "satellite";
    case MapType::Terrain: return "terrain";
    case MapType::Hybrid: return "hybrid";
    }
    return "roadmap";
}

void GoogleMapsController::awake() { Refresh(); }

void GoogleMapsController::onDisable()
{
    // Hiding the map ends its routines; the request they waited for goes with them.
    if (auto* client = engine().findService<HttpClient>())
        client->cancel(fetch_);
    // An empty handle marks that no request is running, so a later RequestMap has no old one to
    // cancel.
    fetch_ = {};
}

void GoogleMapsController::Refresh()
{
    // The two may overlap: RequestMap holds itself back until Locator has delivered a position.
    startRoutine("Locator");
    startRoutine("RequestMap");
}

Routine GoogleMapsController::Locator()
{
    // The leading :: is needed because inside this class the plain name Locator means the routine
    // itself.
    return ::Locator::run(
        *this,
        [this](float lon, float lat) {
            // The callback receives longitude first, while the query writes latitude first. The
            // position goes to three places: the fields RequestMap waits on, the map centre, and
            // the first location of the first marker group, the device marker. That location must
            // exist, and its address must stay empty, because queryPairs prefers an address to the
            // numbers.
            longitude = lon;
            latitude = lat;
            centerLocation.latitude = latitude;
            centerLocation.longitude = longitude;
            GoogleMapLocation& first = markers[0].locations[0];
            first.latitude = latitude;
            first.longitude = longitude;
        },
        [this] { noGPSbutton->setActive(true); });
}

// Builds the parameters in request order with decoded values, so that wireQuery can encode each
// exactly once. Text that is already escaped, such as an address with %20, becomes a space here
// and leaves as %20 again, not as %2520.
std::vector<std::pair<std::string, std::string>> GoogleMapsController::queryPairs() const
{
    const MapService& service = MapService::of(engine());
    std::vector<std::pair<std::string, std::string>> q;
    q.emplace_back("center", formDecode(floatText(centerLocation.latitude) + "," + floatText(centerLocation.longitude)));
    q.emplace_back("zoom", std::to_string(zoom));
    q.emplace_back("size", formDecode(std::to_string(size) + "x" + std::to_string(size)));
    q.emplace_back("scale", doubleResolution ? "2" : "1");
    q.emplace_back("maptype", mapTypeName(mapType));
    for (int i = 0; i < markers.size(); ++i) {
        const GoogleMapMarker& m = markers[i];
        // Finds the first listing of the same record. The search needs no bound, as it stops at i
        // at the latest. With the list A, B, A the results are 0, 1 and 0: only B gets the extra
        // icon parameter, and the repeated A is treated like the device marker it copies.
        int first = 0;
        while (!GoogleMapMarker::sameRecord(markers[first], m))
            ++first;
        if (first != 0)
            q.emplace_back("markers", "icons:" + service.iconHost + MapService::kIconPath);
        // A mid-sized red group labelled A starts as "size:mid|color:red|label:A", and each
        // location then adds "|" and its place. An empty label still leaves "label:" in the text.
        std::string value = std::string("size:") + GoogleMapMarker::sizeName(m.size) + "|color:" +
                            googleMapColorName(m.color) + "|label:" + m.label;
        for (const GoogleMapLocation& loc : m.locations)
            value += "|" + (loc.address.empty() ? formDecode(floatText(loc.latitude) + "," + floatText(loc.longitude))
                                                : formDecode(loc.address));
        q.emplace_back("markers", std::move(value));
    }
    q.emplace_back("key", formDecode(MapService::apiKey(GoogleApiKey)));
    return q;
}

// The readable form with decoded values. It is not fit for sending, since an & inside a value
// would look like the start of a new parameter.
std::string GoogleMapsController::queryText() const
{
    std::string out;
    for (const auto& [k, v] : queryPairs())
        out += (out.empty() ? "" : "&") + k + "=" + v;
    return out;
}

std::string GoogleMapsController::wireQuery() const
{
    std::string out;
    // Commas, colons and slashes stay as they are, while the | between marker parts is encoded.
    for (const auto& [k, v] : queryPairs())
        out += (out.empty() ? "" : "&") + k + "=" + percentEncode(v, ",:/");
    return out;
}

void GoogleMapsController::updateListings(const GoogleMapMarker& record)
{
    // Goes through the whole list, because one record may be listed several times. The assignment
    // copies the identity too, so the listings still match at the next update.
    for (GoogleMapMarker& m : markers)
        if (GoogleMapMarker::sameRecord(m, record))
            m = record;
}

Routine GoogleMapsController::RequestMap()
{
    // Zero means that no position has arrived yet. After a failed fetch the old values remain, so
    // the next refresh can go on without waiting for a new position.
    co_await waitUntil([this] { return latitude != 0 && longitude != 0; });
    require(findObjectOfType<Zandor::GameflowController>(), "GameflowController")
        .AddMessage("GMap Locator refresh " + floatText(centerLocation.longitude) + " / " +
                    floatText(centerLocation.latitude));

    const MapService& service = MapService::of(engine());
    HttpRequest request;
    request.url = service.host + MapService::kPath + "?" + wireQuery();
    request.connectTimeout = service.connectTimeout;
    request.totalTimeout = service.totalTimeout;
    const std::string key = MapService::apiKey(GoogleApiKey);
    if (!key.empty())
        request.secrets.push_back(key);
    std::string whyNot;
    if (!MapService::mayCarryKey(request.url, whyNot)) {
        // Handled as a request that failed: nothing is sent, the picture stays.
        engine().log().error("map: not sent: the map host " + service.host + " is refused: " + whyNot);
        stopAllRoutines();
        co_return;
    }
    // One picture request at a time: a refresh drops the one before it, whose answer would be
    // replaced anyway.
    HttpClient& client = HttpClient::of(engine());
    client.cancel(fetch_);
    PictureLimits limits;
    // Copied before the request is moved into send below, after which its list can no longer be
    // relied on.
    limits.secrets = request.secrets;
    // The picture may be as large as was asked for: a size of 512 allows 512 pixels a side, or
    // 1024 at scale 2.
    limits.maxWidth = limits.maxHeight = size * (doubleResolution ? 2 : 1);
    HttpRequestHandle fetch = client.send(std::move(request));
    fetch_ = fetch;
    const HttpResponse& response = co_await fetch;
    // The answer is in, so nothing is left for onDisable or a later refresh to cancel.
    fetch_ = {};
    FetchedPicture picture = readFetchedPicture(response, "staticmap", limits);
    if (picture.ok()) {
        requireComponent<RawImage>(*map, "raw image").setTexture(std::make_shared<Texture>(std::move(picture.texture)));
        // Done only once a picture is shown. The centre and the device marker keep their position,
        // as they have their own copies.
        longitude = 0;
        latitude = 0;
    } else if (!response.failed()) {
        // The client has logged failed transfers already; a bad status or picture is logged here.
        engine().log().error("map: no picture: " + picture.error);
    }
    // Both outcomes end here, which also ends a locator routine that is still running.
    stopAllRoutines();
}

// Refresh starts its routines by the names registered at the end of this table, so renaming one
// means changing both places.
void GoogleMapsController::describe(TypeInfo<GoogleMapsController>& t)
{
    t.doc("The static map picture of the map view: builds the request from its settings and markers once the "
          "device has been located, fetches the picture and shows it in the raw image of `map`. The service is the "
          "quest setting `mapHost`; in a browser, which reads another origin's picture only where its server "
          "allows it, the setting `mapProxy` when set: a server that passes the same path and query on to the "
          "service and allows the page to read its answer (https, or plain http to this machine).");
    t.field("map", &GoogleMapsController::map)
        .doc("The map view; its raw image receives the picture.")
        .field("GoogleApiKey", &GoogleMapsController::GoogleApiKey)
        .doc("The API key of the static map service, sent with every request.")
        .secret()
        .field("centerLocation", &GoogleMapsController::centerLocation)
        .doc("Centre of the map; the locator writes the device position into it.")
        .field("zoom", &GoogleMapsController::zoom)
        .doc("Zoom level of the request.")
        .field("mapType", &GoogleMapsController::mapType)
        .doc("Kind of map.")
        .field("size", &GoogleMapsController::size)
        .doc("Width and height of the requested picture in pixels (square).")
        .field("doubleResolution", &GoogleMapsController::doubleResolution)
        .doc("Ask for the picture at scale 2.")
        .field("markers", &GoogleMapsController::markers)
        .doc("Marker groups, in list order. The first one is the device marker; the map controller appends "
             "more.")
        .field("paths", &GoogleMapsController::paths)
        .doc("Path records; the request does not include them.")
        .field("longitude", &GoogleMapsController::longitude)
        .doc("Device longitude written by the locator; cleared after each picture that was loaded.").state()
        .field("latitude", &GoogleMapsController::latitude)
        .doc("Device latitude, likewise.").state()
        .field("noGPSbutton", &GoogleMapsController::noGPSbutton)
        .doc("Shown by the locator when it fails.")
        .method("Refresh", &GoogleMapsController::Refresh)
        .routine("Locator", &GoogleMapsController::Locator)
        .routine("RequestMap", &GoogleMapsController::RequestMap);
}
