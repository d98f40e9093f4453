/*
 * Checks how the map controller turns a device fix into a picture request, and what remains
 * afterwards on screen, in its fields and in the log. With the scripted backends a test sets the
 * fix and the HTTP answers first, because opening the map view starts the locator and the request
 * follows within the simulated time that openWithFix runs. The request can then be read, completed
 * by hand or left pending. The final test replaces the scripted HTTP backend with libcurl and a
 * local TLS server, so it waits on the real clock instead.
 */
#include "tests/map/MapFixture.h"

#include "platform/backends/curl/CurlHttpBackend.h"
#include "tests/helpers/LocalHttpServer.h"

#include "platform/core/ContentFile.h"
#include "platform/scenefiles/SceneFiles.h"
#include "platform/services/HttpClient.h"
#include "platform/scene/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zq::test {
namespace {

// The scene is built but not yet begun when a test body starts, so a test can still change the
// service's host or the backend's rules before it calls openWithFix.
class GoogleMapsControllerTest : public MapFixture
{
protected:
    // Opens the map view (its controller wakes and locates the device) with a fix at hand.
    void openWithFix(float lat, float lon)
    {
        // The fix has to be there before the view wakes the locator, and 1.2 seconds leaves a
        // margin past the poll at one second.
        location->setFix(lat, lon);
        begin();
        mapView->setActive(true);
        runFor(1.2); // the locator's first one-second poll
    }
    // Gives an empty string when nothing was sent, so a comparison fails normally instead of
    // calling back() on an empty list.
    std::string lastUrl() const { return http->requests().empty() ? "" : http->requests().back().url; }
};

// Follows a single refresh from the fix to the shown picture. The request is held open so that the
// state before the answer and the state after it can be checked separately.
TEST_F(GoogleMapsControllerTest, TheWorkedExampleReadsAsWrittenAndGoesOutEncoded)
{
    http->holdUnanswered = true; // answered below
    const size_t mark = messageMark();
    openWithFix(55.75f, 37.61f);

    EXPECT_EQ(maps->queryText(), "center=55.75,37.61&zoom=13&size=512x512&scale=1&maptype=roadmap"
                                 "&markers=size:tiny|color:red|label:A|55.75,37.61&key=KEY");
    // Of the characters in this query only the bar changes on the wire, to %7C; colons and commas
    // stay as they are.
    EXPECT_EQ(lastUrl(), "https://maps.test/maps/api/staticmap?center=55.75,37.61&zoom=13&size=512x512&scale=1"
                         "&maptype=roadmap&markers=size:tiny%7Ccolor:red%7Clabel:A%7C55.75,37.61&key=KEY");
    // Messages put longitude first, 37.61 / 55.75, while the query puts latitude first.
    EXPECT_EQ(messagesSince(mark), (std::vector<std::string>{"Locator 37.61 / 55.75", "GMap Locator refresh 37.61 / 55.75"}));
    // The fix lands in two places: the controller's own position and the first location of marker
    // 0, which the fixture left empty.
    EXPECT_EQ(maps->latitude, 55.75f);
    EXPECT_EQ(maps->markers[0].locations[0].longitude, 37.61f);

    // The picture arrives: shown, the position cleared, the routines ended.
    ASSERT_EQ(http->pending().size(), 1u);
    HttpResponse ok;
    ok.status = 200;
    // Four bytes a pixel: 4 * 4 * 4 = 64.
    const Texture red("red", 4, 4, std::vector<std::uint8_t>(64, 255));
    // The PNG bytes are made by saving the texture to a temporary file and reading it back; the
    // file is gone before the lambda returns.
    const std::string png = [&] {
        const auto dir = std::filesystem::temp_directory_path() / ("zq-map-" + std::to_string(std::rand()) + ".png");
        red.savePng(dir);
        auto bytes = readContentFile(dir);
        std::filesystem::remove(dir);
        return std::string(bytes.begin(), bytes.end());
    }();
    ok.body = png;
    http->complete(http->pending()[0], ok);
    step(2);
    ASSERT_TRUE(mapImage->texture());
    EXPECT_EQ(mapImage->texture()->width(), 4);
    EXPECT_EQ(maps->latitude, 0.f);
    EXPECT_EQ(maps->longitude, 0.f);
    EXPECT_EQ(engine().routines().running(), 0u) << "stopped with the request";
    // The search is for the bare letters KEY, so an unrelated log line containing them would fail
    // here as well.
    for (const std::string& l : world.logLines())
        EXPECT_EQ(l.find("KEY"), std::string::npos) << l;
}

// Sends nothing: the fields are filled by hand, and the readable and the encoded query are both
// built from the same state.
TEST_F(GoogleMapsControllerTest, QueryCases)
{
    begin();
    // For the centre the coordinates are used even though an address is present, so each query
    // begins with center=55.75,37.61.
    maps->centerLocation = GoogleMapLocation{"ignored address", 55.75f, 37.61f};
    maps->markers[0].locations[0] = GoogleMapLocation{"", 55.75f, 37.61f};
    GoogleMapMarker placed;
    placed.color = GoogleMapColor::green;
    placed.label = "Q1 & Co";
    // For a marker the address wins over the coordinates 1, 2. It is stored escaped, is unescaped
    // for the readable text (+ to a space, %2C to a comma) and encoded anew for the wire, where
    // the space becomes %20 and the comma stays bare.
    placed.locations.add(GoogleMapLocation{"Red+Square%2C+Moscow", 1, 2});

    struct Case
    {
        const char* what;
        std::function<void()> setUp;
        const char* text; // the query text from "&maptype=" on, the key left out
        const char* wire; // the same on the wire
    };
    const Case cases[] = {
        {"the appended record, twice: the icon prefix each time",
         [&] {
             maps->markers.add(placed);
             maps->markers.add(placed);
         },
         "&maptype=roadmap&markers=size:tiny|color:red|label:A|55.75,37.61"
         "&markers=icons:https://icons.test/mapfiles/kml/shapes/open-diamond.png"
         "&markers=size:tiny|color:green|label:Q1 & Co|Red Square, Moscow"
         "&markers=icons:https://icons.test/mapfiles/kml/shapes/open-diamond.png"
         "&markers=size:tiny|color:green|label:Q1 & Co|Red Square, Moscow",
         "&maptype=roadmap&markers=size:tiny%7Ccolor:red%7Clabel:A%7C55.75,37.61"
         "&markers=icons:https://icons.test/mapfiles/kml/shapes/open-diamond.png"
         "&markers=size:tiny%7Ccolor:green%7Clabel:Q1%20%26%20Co%7CRed%20Square,%20Moscow"
         "&markers=icons:https://icons.test/mapfiles/kml/shapes/open-diamond.png"
         "&markers=size:tiny%7Ccolor:green%7Clabel:Q1%20%26%20Co%7CRed%20Square,%20Moscow"},
        {"the device marker listed again: found at 0, no prefix",
         [&] { maps->markers.add(maps->markers[0]); },
         "&maptype=roadmap&markers=size:tiny|color:red|label:A|55.75,37.61&markers=size:tiny|color:red|label:A|55.75,37.61",
         "&maptype=roadmap&markers=size:tiny%7Ccolor:red%7Clabel:A%7C55.75,37.61"
         "&markers=size:tiny%7Ccolor:red%7Clabel:A%7C55.75,37.61"},
        {"satellite at scale 2, paths left out",
         [&] {
             maps->mapType = GoogleMapsController::MapType::Satellite;
             // Doubling changes only scale, from 1 to 2; the size stays 512x512.
             maps->doubleResolution = true;
             GoogleMapPath path;
             path.locations.add(GoogleMapLocation{"", 1, 1});
             maps->paths.add(path);
         },
         "&maptype=satellite&markers=size:tiny|color:red|label:A|55.75,37.61",
         "&maptype=satellite&markers=size:tiny%7Ccolor:red%7Clabel:A%7C55.75,37.61"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one controller, so each starts again from the device marker alone.
        // Removing at index 1 keeps marker 0. Paths are not reset, and the case that adds one
        // comes last.
        while (maps->markers.size() > 1)
            maps->markers.removeAt(1);
        maps->mapType = GoogleMapsController::MapType::RoadMap;
        maps->doubleResolution = false;
        c.setUp();
        const std::string scale = maps->doubleResolution ? "2" : "1";
        // Scale is the one part before maptype that differs between cases, so the head is built
        // here and the table holds the rest.
        const std::string head = "center=55.75,37.61&zoom=13&size=512x512&scale=" + scale;
        EXPECT_EQ(maps->queryText(), head + c.text + "&key=KEY");
        EXPECT_EQ(maps->wireQuery(), head + c.wire + "&key=KEY");
    }
}

// The variable takes precedence over the KEY the fixture puts in the controller's field. Its
// ampersand must arrive as %26, or it would start a new parameter.
TEST_F(GoogleMapsControllerTest, TheKeyComesFromTheEnvironmentFirstAndNeverReachesLogOrDump)
{
    ::setenv(MapService::kKeyVariable, "ENV&KEY", 1);
    http->holdUnanswered = true;
    // The variable is needed only while the request is built, and is removed straight after so
    // that other tests in this process get the field's key again.
    openWithFix(55.75f, 37.61f);
    ::unsetenv(MapService::kKeyVariable);
    const std::string url = lastUrl();
    EXPECT_TRUE(url.ends_with("&key=ENV%26KEY")) << url;
    // Finding REDACTED shows that the key is masked in the dump and not merely absent. The search
    // is case-sensitive, so a field name such as GoogleApiKey does not match KEY.
    const std::string dump = dumpObject(*mapView).dump();
    EXPECT_EQ(dump.find("KEY"), std::string::npos);
    EXPECT_NE(dump.find("REDACTED"), std::string::npos);
    for (const std::string& l : world.logLines())
        EXPECT_EQ(l.find("KEY"), std::string::npos) << l;
}

TEST_F(GoogleMapsControllerTest, AFailedRequestKeepsThePictureAndThePositionAndStopsTheRoutines)
{
    const auto placeholder = mapImage->texture();
    http->answer("", HttpResponse{403, {}, "The provided API key is invalid.", ""});
    openWithFix(55.75f, 37.61f);
    step(2);
    EXPECT_EQ(mapImage->texture(), placeholder);
    EXPECT_EQ(maps->latitude, 55.75f) << "a failed request leaves the position set";
    EXPECT_EQ(engine().routines().running(), 0u);
    EXPECT_FALSE(failures().empty());

    // The next refresh sends at once with the old centre; its locator ends with that request.
    location->setStatus(LocationServiceStatus::Initializing);
    // No new fix can come while the service is initializing, so the one request added within three
    // frames must use the position kept from the failure.
    const size_t sent = http->requests().size();
    maps->Refresh();
    step(3);
    EXPECT_EQ(http->requests().size(), sent + 1);
    EXPECT_EQ(engine().routines().running(), 0u);
}

// The refusal comes before the backend is reached: no request is recorded, and a failure gives the
// reason.
TEST_F(GoogleMapsControllerTest, AKeyIsNeverSentOverPlainHttpBeyondThisMachine)
{
    service->host = "http://maps.test";
    openWithFix(55.75f, 37.61f);
    step(2);
    EXPECT_TRUE(http->requests().empty());
    ASSERT_FALSE(failures().empty());
    EXPECT_NE(failures().back().find("https only"), std::string::npos) << failures().back();

    std::string why;
    EXPECT_TRUE(MapService::mayCarryKey("http://127.0.0.1:8080", why));
    EXPECT_TRUE(MapService::mayCarryKey("http://localhost", why));
    EXPECT_TRUE(MapService::mayCarryKey("https://maps.test", why));
    // This name begins with the loopback address but is a different host, so the whole host must
    // match and not just its start.
    EXPECT_FALSE(MapService::mayCarryKey("http://127.0.0.1.evil.test", why));
    EXPECT_FALSE(MapService::mayCarryKey("ftp://maps.test", why));
}

std::string pngOf(int width, int height)
{
    // The cast makes the product a size_t instead of an int; a 1024 by 1024 picture takes
    // 4,194,304 bytes.
    const Texture t("pic", width, height, std::vector<std::uint8_t>(size_t(width) * height * 4, 200));
    const auto path = std::filesystem::temp_directory_path() / ("zq-map-" + std::to_string(std::rand()) + ".png");
    t.savePng(path);
    auto bytes = readContentFile(path);
    std::filesystem::remove(path);
    return std::string(bytes.begin(), bytes.end());
}

// With answers held back, requests that were not dropped would pile up over the fifty refreshes.
TEST_F(GoogleMapsControllerTest, ARefreshDropsTheRequestBeforeIt)
{
    http->holdUnanswered = true;
    openWithFix(55.75f, 37.61f);
    ASSERT_EQ(http->pending().size(), 1u);
    for (int i = 0; i < 50; ++i) {
        maps->Refresh();
        runFor(1.2);
        EXPECT_LE(http->pending().size(), 1u);
    }
    // Without this check the limit of one pending request would also hold if the refreshes sent
    // nothing.
    EXPECT_GE(http->requests().size(), 2u);
    // The client keeps its own count, which must drop the abandoned requests just as the backend
    // does.
    EXPECT_LE(engine().findService<HttpClient>()->inFlight(), 1u);
    // Hiding the map drops the request too.
    mapView->setActive(false);
    step();
    EXPECT_EQ(http->pending().size(), 0u);
}

// The limit for each side is 512 times the scale: 512 normally, 1024 when doubled. The cases go
// one pixel past it in width (513, 1025), past it in height alone (8x1024), and exactly to it,
// which is still accepted.
TEST_F(GoogleMapsControllerTest, APictureLargerThanAskedForIsRefusedBeforeItIsDecoded)
{
    const auto placeholder = mapImage->texture();
    struct Case
    {
        bool doubleResolution;
        int width, height;
        bool shown;
    };
    for (const Case& c : {Case{false, 513, 8, false}, Case{false, 8, 1024, false}, Case{true, 1024, 1024, true},
                          Case{true, 1025, 4, false}, Case{false, 512, 512, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Clears the previous case's rule so that only this case's picture can be served.
        http->clearRules();
        http->answer("", HttpResponse{200, {}, pngOf(c.width, c.height), ""});
        maps->doubleResolution = c.doubleResolution;
        // Put back each time, since a picture shown by an earlier case would otherwise count as
        // shown in this one.
        mapImage->setTexture(placeholder);
        // The first case opens the view; later cases find it active, so they set the fix again and
        // refresh.
        if (http->requests().empty()) {
            openWithFix(55.75f, 37.61f);
        } else {
            location->setFix(55.75f, 37.61f);
            maps->Refresh();
            runFor(1.2);
        }
        step(2);
        EXPECT_EQ(mapImage->texture() != placeholder, c.shown);
        if (!c.shown) {
            ASSERT_FALSE(failures().empty());
            EXPECT_NE(failures().back().find("larger than the"), std::string::npos) << failures().back();
        }
    }
}

TEST_F(GoogleMapsControllerTest, AMapHostWithUserInfoSendsNothing)
{
    // Everything before the @ is user info and the real host is 127.0.0.1. Both halves name this
    // machine, so the refusal must come from the user info itself.
    service->host = "http://localhost:1@127.0.0.1:9";
    openWithFix(55.75f, 37.61f);
    step(2);
    EXPECT_TRUE(http->requests().empty());
    ASSERT_FALSE(failures().empty());
    EXPECT_NE(failures().back().find("user info"), std::string::npos) << failures().back();
}

} // namespace
} // namespace zq::test

namespace zq::test {
namespace {

// The whole road over libcurl to a local TLS server answering like the map service.
TEST(GoogleMapsControllerOnTheWire, TheServerSeesTheExactRequestAndThePictureIsShown)
{
    LocalHttpServer server(true);
    server.pictureSide = 16;
    // Each answer gets a fresh world but the server is shared, so the picture must come first:
    // that pass expects exactly one recorded request.
    for (auto answer : {LocalHttpServer::Answer::Gif, LocalHttpServer::Answer::Stall}) {
        MapWorld w;
        // libcurl checks the server's certificate, so it needs the CA file that belongs to the
        // local server.
        HttpClient::install(w.engine(), std::make_unique<CurlHttpBackend>()).setCaFile(server.caFile());
        w.service->host = server.base();
        // One second is shorter than the three-second stall, so the second pass ends by time-out,
        // well inside the loop's ten-second limit.
        w.service->totalTimeout = 1;
        server.setAnswer(answer);
        server.stallSeconds = 3;
        w.location->setFix(55.75f, 37.61f);
        w.begin();
        const auto placeholder = w.mapImage->texture();
        w.mapView->setActive(true);
        const auto start = std::chrono::steady_clock::now();
        // The transfer takes real time, not frame time. The ten-second limit turns a hang into a
        // failed expectation, and the short sleep keeps the loop from spinning.
        while (w.engine().routines().running() > 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            w.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(w.engine().routines().running(), 0u) << "the request ended within its time-out";
        if (answer == LocalHttpServer::Answer::Gif) {
            ASSERT_EQ(server.requests().size(), 1u);
            EXPECT_EQ(server.requests()[0].target,
                      "/maps/api/staticmap?center=55.75,37.61&zoom=13&size=512x512&scale=1&maptype=roadmap"
                      "&markers=size:tiny%7Ccolor:red%7Clabel:A%7C55.75,37.61&key=KEY");
            ASSERT_NE(w.mapImage->texture(), placeholder);
            EXPECT_EQ(w.mapImage->texture()->width(), 16);
            EXPECT_EQ(w.maps->latitude, 0.f);
        } else {
            // A time-out leaves the same state as a refused request: old picture, position still
            // set, failure reported.
            EXPECT_EQ(w.mapImage->texture(), placeholder);
            EXPECT_EQ(w.maps->latitude, 55.75f);
            EXPECT_FALSE(w.failures().empty());
        }
    }
}

} // namespace
} // namespace zq::test
