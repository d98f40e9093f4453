// The picture uploads to the quest's website: what reaches a site that checks what WordPress
// checks, the refusals it answers, the credentials, the address rules and a site that fails.

#include "app/QuestLoading.h"
#include "editor/QuestWebsite.h"
#include "editor/iQuestDataSendController.h"
#include "map/MapController.h"
#include "platform/backends/curl/CurlHttpBackend.h"
#include "platform/assets/Texture.h"
#include "platform/services/HttpClient.h"
#include "game/GameTypes.h"
#include "quest/iQuest.h"
#include "tests/helpers/FakeWordPress.h"
#include "tests/helpers/LocalHttpServer.h"
#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace zq;
using zq::test::FakeWordPress;

namespace {

// An opaque square of one colour, four bytes a pixel. The red value marks the picture, so a test
// can tell after decoding which one arrived.
std::shared_ptr<const Sprite> solidSprite(const std::string& name, std::uint8_t red, int side = 6)
{
    std::vector<std::uint8_t> px;
    for (int i = 0; i < side * side; ++i)
        px.insert(px.end(), {red, 40, 200, 255});
    return std::make_shared<Sprite>(std::make_shared<const Texture>(name, side, side, std::move(px)));
}

// Uses the real curl backend, so requests travel over actual sockets to the local test servers and
// take real time to be answered.
HostDef uploadHost()
{
    HostDef def;
    def.registerTypes = registerGameTypes;
    def.http = [] { return std::unique_ptr<HttpBackend>(std::make_unique<CurlHttpBackend>()); };
    return def;
}

// The map screen's object with the uploader beside a map controller that holds the points (the
// controller itself stays disabled: only its list is read).
struct UploadWorld
{
    // Member order matters: the objects and the service below are made from this world, so it must
    // be constructed first and destroyed last. The screen starts inactive, which lets the
    // constructor and the test fill in fields before anything is enabled.
    test::TestScene world{uploadHost()};
    // Owns the quest objects made by point(). The map's points hold plain pointers to their iQuest
    // components, so these objects must live as long as the list is read.
    std::vector<std::unique_ptr<GameObject>> steps;
    GameObject& screen = world.make("MapScreen", nullptr, false);
    MapController& map = screen.addComponent<MapController>();
    iQuestDataSendController& sender = screen.addComponent<iQuestDataSendController>();
    QuestWebsite& site = world.engine().installService(std::make_shared<QuestWebsite>());

    // Sets the keys and the address while the screen is still inactive. The short total timeout
    // bounds how long a request can hold up a test.
    UploadWorld(const std::string& user, const std::string& password, const std::string& base)
    {
        map.setEnabled(false);
        sender.ck_key = user;
        sender.cs_key = password;
        site.base = base;
        site.totalTimeout = 3;
    }
    // Adds one target to the map's list. The object's name becomes the record's target name, and a
    // null picture is allowed: it gives a record that the upload skips. Call it before enable(),
    // because the sender builds its records from the list when it is enabled.
    void point(const std::string& stepName, const std::string& coordinates, std::shared_ptr<const Sprite> picture)
    {
        auto step = std::make_unique<GameObject>(stepName);
        auto& quest = step->addComponent<Zandor::iQuest>();
        MapController::TargetPoints p;
        p.questTarget = &quest;
        p.coordinates = coordinates;
        p.newTargetImage = std::move(picture);
        map.tPoints.add(p);
        steps.push_back(std::move(step));
    }
    // Activates the screen and runs one frame, after which the sender's records and credentials
    // can be read.
    void enable()
    {
        screen.setActive(true);
        world.step();
    }
    // Frames with a short real pause, as a window's, until the uploads have been answered.
    void runUntilLogged(const std::string& text, int times, double limit = 15)
    {
        // The limit is measured on the real clock because replies arrive in real time, whatever
        // the scene's own clock says. Reaching the limit only ends the loop without failing the
        // test, so callers check the count or the uploads afterwards.
        const auto start = std::chrono::steady_clock::now();
        while (count(text) < times &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Counts matching log lines, not occurrences: a line that holds the text twice adds one.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const auto& l : world.logLines())
            n += l.find(text) != std::string::npos;
        return n;
    }
};

TEST(Upload, EachRecordIsAPngInAFilePartWithItsNameAndCoordinatesAndARecordWithoutPictureIsSkipped)
{
    FakeWordPress site("organiser", "app pass 1234");
    UploadWorld w("organiser", "app pass 1234", site.base());
    w.point("Q1_Fountain", "55.75 / 37.61", solidSprite("fountain", 10));
    w.point("W1_Embankment", "55.76 / 37.62", nullptr);
    w.point("Башня Часов", "55.77 / 37.63", solidSprite("tower", 250));
    w.enable();
    // The record without a picture is still in the list; it is left out only when the upload
    // reaches it.
    ASSERT_EQ(w.sender.iQdatas.count(), 3);
    EXPECT_EQ(w.sender.iQdatas[2].targetName, "Башня Часов");
    EXPECT_EQ(w.sender.iQdatas[0].gpsData, "55.75 / 37.61");

    w.sender.startRoutine("UploadMultipleFImages");
    // Two completions are expected from three records, since the second has no picture.
    w.runUntilLogged("Form upload complete!", 2);

    const auto uploads = site.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(w.count("Form upload complete!"), 2);
    EXPECT_EQ(w.count("record 2 (W1_Embankment) has no picture; skipped"), 1);
    // The title keeps the target's name as it is, while the file name has a hyphen in place of the
    // space.
    const struct
    {
        const char* fileName;
        const char* title;
        const char* caption;
        std::uint8_t red;
    } want[] = {{"Q1_Fountain.png", "Q1_Fountain", "55.75 / 37.61", 10},
                {"Башня-Часов.png", "Башня Часов", "55.77 / 37.63", 250}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(uploads[i].status, 201);
        EXPECT_TRUE(uploads[i].contentType.starts_with("multipart/form-data; boundary=")) << uploads[i].contentType;
        EXPECT_EQ(uploads[i].authorization, basicAuthorization("organiser", "app pass 1234"));
        EXPECT_EQ(uploads[i].fileName, want[i].fileName);
        EXPECT_EQ(uploads[i].title, want[i].title);
        EXPECT_EQ(uploads[i].caption, want[i].caption);
        const std::string& png = uploads[i].picture;
        Texture got = Texture::decode({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, "upload.png");
        EXPECT_EQ(got.width(), 6);
        // The red value ties each picture to its own record, so swapped pictures would fail here
        // even with the right names.
        EXPECT_EQ(got.pixel(3, 3), (Texture::Pixel{want[i].red, 40, 200, 255}));
    }

    // Every enable adds a full set again; nothing removes records.
    w.screen.setActive(false);
    // A frame passes while the screen is inactive, then it is enabled again: three records from
    // the first time and three from the second make six.
    w.world.step();
    w.screen.setActive(true);
    w.world.step();
    EXPECT_EQ(w.sender.iQdatas.count(), 6);
}

TEST(Upload, TheSinglePictureGoesAsARawPngBodyNamedInTheDisposition)
{
    FakeWordPress site("organiser", "secret-pass");
    UploadWorld w("organiser", "secret-pass", site.base());
    // The sprite covers only 2 by 2 pixels of an 8 by 8 texture, so the decoded width shows which
    // of the two was sent.
    w.sender.loadImg = std::make_shared<Sprite>("cut", solidSprite("whole", 99, 8)->texture(), PixelRect{0, 0, 2, 2});
    w.enable();
    w.world.engine().pressKey(Key::F3);
    w.runUntilLogged("Form upload complete!", 1);

    const auto uploads = site.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].status, 201);
    EXPECT_EQ(uploads[0].contentType, "image/png");
    EXPECT_EQ(uploads[0].fileName, "imageFromKestro.png");
    // The whole texture the picture is cut from.
    const std::string& png = uploads[0].picture;
    EXPECT_EQ(Texture::decode({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, "p.png").width(), 8);
}

// A page's host: the site's copy of the quest has no credentials, and the organiser is asked.
TEST(Upload, WithoutCredentialsTheUploadsWaitForTheOrganisersAnswerAskedOnce)
{
    FakeWordPress site("organiser", "app pass 1234");
    UploadWorld w("", "", site.base());
    std::vector<std::string> asked;
    // Only notes the question and gives no answer, which leaves the uploads waiting until give()
    // is called further down.
    w.site.askOrganiser = [&](const std::string& base) { asked.push_back(base); };
    w.point("Q1_Fountain", "1 / 2", solidSprite("a", 1));
    w.point("Q2_Tram", "3 / 4", solidSprite("b", 2));
    w.sender.loadImg = solidSprite("single", 3);
    w.enable();
    w.sender.startRoutine("UploadMultipleFImages");
    w.world.engine().pressKey(Key::F3);
    // Two records and the single picture are now waiting. They must share one question, and no
    // request may start before the answer.
    w.world.step(5);
    EXPECT_EQ(asked, std::vector<std::string>{site.base()});
    EXPECT_EQ(w.world.engine().findService<HttpClient>()->inFlight(), 0u);

    w.site.give("organiser", "app pass 1234");
    w.runUntilLogged("Form upload complete!", 3);
    const auto uploads = site.uploads();
    ASSERT_EQ(uploads.size(), 3u);
    for (const auto& u : uploads) {
        EXPECT_EQ(u.status, 201);
        EXPECT_EQ(u.authorization, basicAuthorization("organiser", "app pass 1234"));
    }
    // credentials() holds only the encoded part, so the six characters of "Basic " are cut from
    // the header value before comparing.
    EXPECT_EQ(w.sender.credentials(), basicAuthorization("organiser", "app pass 1234").substr(6));
    EXPECT_EQ(asked.size(), 1u);
    for (const auto& l : w.world.logLines())
        EXPECT_EQ(l.find("app pass"), std::string::npos) << l;

    // Credentials in the scene (a native run's) need no question.
    FakeWordPress other("u", "scene-pass");
    UploadWorld withScene("u", "scene-pass", other.base());
    // Adds to the same list as before, so a size that stays at 1 proves that this world asked
    // nothing.
    withScene.site.askOrganiser = [&](const std::string& base) { asked.push_back(base); };
    withScene.point("Q1_Fountain", "1 / 2", solidSprite("a", 1));
    withScene.enable();
    withScene.sender.startRoutine("UploadMultipleFImages");
    withScene.runUntilLogged("Form upload complete!", 1);
    EXPECT_EQ(other.uploads().size(), 1u);
    EXPECT_EQ(asked.size(), 1u);
}

TEST(Upload, ACancelledQuestionOrAPasswordTheSiteRefusesIsAskedAgainAtTheNextUpload)
{
    FakeWordPress site("organiser", "right");
    UploadWorld w("", "", site.base());
    // Counts the questions across four attempts: cancelled, answered with an empty password,
    // answered wrongly, answered rightly.
    int asked = 0;
    w.site.askOrganiser = [&](const std::string&) { ++asked; };
    w.point("Q1_Fountain", "1 / 2", solidSprite("a", 1));
    w.enable();

    w.sender.startRoutine("UploadMultipleFImages");
    w.world.step(2);
    // refuse() ends the wait as a cancelled question; the upload logs the refusal and sends
    // nothing to the site.
    w.site.refuse();
    w.world.step(2);
    EXPECT_EQ(w.count("upload refused: no credentials for " + site.base() + ": the organiser cancelled"), 1)
        << testing::PrintToString(w.world.logLines());
    EXPECT_TRUE(site.uploads().empty());

    // An empty answer is no answer.
    w.sender.startRoutine("UploadMultipleFImages");
    w.world.step(2);
    // An empty password is treated like a cancel, so the same message is now in the log twice.
    w.site.give("organiser", "");
    w.world.step(2);
    EXPECT_EQ(w.count("the organiser cancelled"), 2);

    w.sender.startRoutine("UploadMultipleFImages");
    w.world.step(2);
    w.site.give("organiser", "wrong");
    // This answer does reach the site. After the 401 it must not be kept, or the next attempt
    // would reuse it instead of asking a fourth time.
    w.runUntilLogged("upload refused: HTTP 401", 1);
    EXPECT_EQ(w.count("upload refused: HTTP 401"), 1);

    w.sender.startRoutine("UploadMultipleFImages");
    w.world.step(2);
    EXPECT_EQ(asked, 4);
    w.site.give("organiser", "right");
    w.runUntilLogged("Form upload complete!", 1);
    // The site also records the requests it refuses: index 0 is the wrong password and index 1 the
    // right one. The two cancelled attempts left no trace there.
    ASSERT_EQ(site.uploads().size(), 2u);
    EXPECT_EQ(site.uploads()[1].status, 201);
    for (const auto& l : w.world.logLines())
        EXPECT_EQ(l.find("wrong"), std::string::npos) << l;
}

TEST(Upload, RefusalsAreLoggedWithTheSitesCodeAndNeverAsComplete)
{
    FakeWordPress site("organiser", "right");
    // A known user with a valid password but without the right to upload, which gives 403 where a
    // wrong password gives 401.
    site.addViewer("reader", "viewer-pass");
    struct Case
    {
        std::string user, password, logged;
    };
    for (const Case& c : {Case{"organiser", "wrong", "upload refused: HTTP 401 rest_cannot_create"},
                          Case{"reader", "viewer-pass", "upload refused: HTTP 403 rest_cannot_create"}}) {
        SCOPED_TRACE(c.user);
        UploadWorld w(c.user, c.password, site.base());
        w.point("Q1_Fountain", "1 / 2", solidSprite("a", 1));
        w.enable();
        w.sender.startRoutine("UploadMultipleFImages");
        w.runUntilLogged("upload refused", 1);
        EXPECT_EQ(w.count(c.logged), 1);
        EXPECT_EQ(w.count("Form upload complete!"), 0);
        // The password and the credentials never reach the log.
        for (const auto& l : w.world.logLines()) {
            EXPECT_EQ(l.find(c.password), std::string::npos) << l;
            // The encoded form is checked as well as the password, since it can be decoded back to
            // the key and the secret.
            EXPECT_EQ(l.find(w.sender.credentials()), std::string::npos) << l;
        }
    }
}

TEST(Upload, ARefusalThatQuotesTheCredentialsIsLoggedWithoutThem)
{
    FakeWordPress site("ck_0123456789abcdef", "right");
    // Makes the site repeat the user name and the Authorization header in its error text, so the
    // logged reply itself has to be redacted.
    site.echoCredentials = true;
    UploadWorld w("ck_0123456789abcdef", "cs_wrong", site.base());
    w.point("Q1_Fountain", "1 / 2", solidSprite("a", 1));
    w.enable();
    w.sender.startRoutine("UploadMultipleFImages");
    w.runUntilLogged("upload refused", 1);
    // Both the user name and the encoded value are replaced, while the rest of the site's message
    // stays readable.
    EXPECT_EQ(w.count("upload refused: HTTP 401 incorrect_password: <strong>Error:</strong> The password you entered "
                      "for the username <strong>REDACTED</strong> is incorrect. Authorization: Basic REDACTED"),
              1)
        << testing::PrintToString(w.world.logLines());
    for (const auto& l : w.world.logLines()) {
        EXPECT_EQ(l.find("ck_0123"), std::string::npos) << l;
        // Searches for a prefix so that a shortened credential is caught too: 12 Base64 characters
        // carry the first 9 bytes, here "ck_012345".
        EXPECT_EQ(l.find(w.sender.credentials().substr(0, 12)), std::string::npos) << l;
    }
}

TEST(Upload, AOneLetterPasswordNeitherShowsNorManglesTheLog)
{
    FakeWordPress site("organiser", "right");
    UploadWorld w("organiser", "p", site.base());
    w.point("Q1_Fountain", "1 / 2", solidSprite("a", 1));
    w.enable();
    w.sender.startRoutine("UploadMultipleFImages");
    w.runUntilLogged("upload refused", 1);
    // The letter "p" occurs in "http" and "wp-json", so replacing the password wherever it appears
    // would break up the address. One request writes two lines with this address, hence 2.
    EXPECT_EQ(w.count("http: POST " + site.base() + "wp-json/wp/v2/media"), 2) << testing::PrintToString(w.world.logLines());
    EXPECT_EQ(w.count("REDACTED"), 0) << testing::PrintToString(w.world.logLines());
}

TEST(Upload, CredentialsAreTheBase64OfKeyColonSecret)
{
    struct Case
    {
        std::string ck, cs, autData;
    };
    // Empty keys still leave the colon, whose single byte 0x3A encodes to "Og==". Spaces in the
    // secret are kept, and the Cyrillic key is encoded as its UTF-8 bytes: 8 for the key, 1 for
    // the colon and 1 for the secret give 10 bytes, or 16 characters with padding.
    for (const Case& c : {Case{"", "", "Og=="}, Case{"user", "pass", "dXNlcjpwYXNz"},
                          Case{"ck_1", "ab cd ef", "Y2tfMTphYiBjZCBlZg=="}, Case{"ключ", "x", "0LrQu9GO0Yc6eA=="}}) {
        SCOPED_TRACE(c.ck);
        UploadWorld w(c.ck, c.cs, "https://example.org/");
        w.enable();
        EXPECT_EQ(w.sender.credentials(), c.autData);
    }
}

TEST(Upload, AnAddressThatMayNotCarryTheCredentialsSendsNothing)
{
    struct Case
    {
        std::string base, logged;
    };
    // Each address breaks one rule: plain http to a host that isn't local, no closing slash, and
    // no address at all.
    for (const Case& c : {Case{"http://example.org/", "the credentials go over https only"},
                          Case{"https://example.org", "must end in \"/\""},
                          Case{"", "the quest names no website"}}) {
        SCOPED_TRACE(c.base);
        UploadWorld w("u", "p", c.base);
        w.point("Q1_Fountain", "1 / 2", solidSprite("a", 1));
        w.enable();
        w.sender.startRoutine("UploadMultipleFImages");
        // The address is rejected before a request is made, so a few frames are enough and there
        // is no network reply to wait for.
        w.world.step(3);
        EXPECT_EQ(w.count(c.logged), 1) << testing::PrintToString(w.world.logLines());
        EXPECT_EQ(w.world.engine().findService<HttpClient>()->inFlight(), 0u);
    }

    // User info before the host: a reader that splits the address by hand sees "localhost", libcurl
    // connects to the host after the "@". A listener there sees nothing.
    test::LocalHttpServer listener(false);
    const std::string port = std::to_string(listener.port());
    for (const std::string& base : {"http://localhost:1@127.0.0.1:" + port + "/", "http://[::1]@127.0.0.1:" + port + "/",
                                    "https://u:p@127.0.0.1:" + port + "/"}) {
        SCOPED_TRACE(base);
        UploadWorld w("u", "p", base);
        w.point("Q1_Fountain", "1 / 2", solidSprite("a", 1));
        w.enable();
        w.sender.startRoutine("UploadMultipleFImages");
        const auto start = std::chrono::steady_clock::now();
        // Allows half a second of real time for a connection to show up, and stops early if one
        // does. Checking at once would pass even if a request were on its way.
        while (listener.requests().empty() &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < 0.5) {
            w.world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(listener.requests().empty());
        EXPECT_EQ(w.count("carries user info before its host"), 1) << testing::PrintToString(w.world.logLines());
    }
}

TEST(Upload, ASiteThatStallsOrRefusesEndsEachRequestWithALoggedErrorAndTheRestGoOn)
{
    test::LocalHttpServer stalling(false);
    stalling.setAnswer(test::LocalHttpServer::Answer::Stall);
    // Far longer than the one-second client timeout set below, so a request that ends early was
    // ended by the client and not by the server.
    stalling.stallSeconds = 10;
    // The first address accepts the connection but doesn't answer in time; the second has no
    // listener, so connecting fails at once.
    for (const std::string& base :
         {stalling.base() + "/", "http://127.0.0.1:" + std::to_string(test::LocalHttpServer::refusedPort()) + "/"}) {
        SCOPED_TRACE(base);
        UploadWorld w("u", "p", base);
        w.site.totalTimeout = 1;
        w.point("Q1_Fountain", "1 / 2", solidSprite("a", 1));
        w.point("Q2_Tram", "3 / 4", solidSprite("b", 2));
        w.enable();
        w.sender.startRoutine("UploadMultipleFImages");
        const auto start = std::chrono::steady_clock::now();
        // Each request writes two "http: POST" lines, so four lines mean that both records were
        // tried, the second after the first had failed.
        w.runUntilLogged("http: POST", 4);
        w.world.step(2);
        // Two timeouts of one second fit well within 8 seconds, whereas waiting out even one
        // 10-second stall would not.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 8);
        EXPECT_EQ(w.world.errorLines().size() >= 2u, true) << testing::PrintToString(w.world.logLines());
        EXPECT_EQ(w.count("Form upload complete!"), 0);
    }
}

TEST(Upload, FileNamesKeepLettersAndDigitsOfAnyScript)
{
    struct Case
    {
        std::string name;
        int number;
        std::string file;
    };
    // Characters other than letters, digits, "_" and "-" turn into one hyphen each, so "a/b..c"
    // becomes "a-b--c". The quote and line breaks in the sixth case would otherwise end the quoted
    // name or the header line in the multipart body. A name with no letter or digit falls back to
    // "target-" and its number, as "!!!" with 4 does.
    for (const Case& c : {Case{"Q1_Fountain", 1, "Q1_Fountain.png"}, Case{"Башня 1", 2, "Башня-1.png"},
                          Case{"a/b..c", 3, "a-b--c.png"}, Case{"!!!", 4, "target-4.png"}, Case{"", 5, "target-5.png"},
                          Case{"x\"y\r\n", 6, "x-y--.png"}, Case{"Ωmega-2", 7, "Ωmega-2.png"}}) {
        EXPECT_EQ(iQuestDataSendController::uploadFileName(c.name, c.number), c.file) << c.name;
    }
}

TEST(Upload, TheDumpShowsTheKeysRedacted)
{
    UploadWorld w("visible-user", "hidden-secret", "https://example.org/");
    w.enable();
    // The field's name must stay in the dump while the values are hidden, so a dump that simply
    // dropped the field would fail the last check.
    const std::string dump = app::dumpLive(w.world.engine(), &w.screen);
    EXPECT_EQ(dump.find("visible-user"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("hidden-secret"), std::string::npos) << dump;
    EXPECT_NE(dump.find("ck_key"), std::string::npos) << dump;
}

} // namespace
