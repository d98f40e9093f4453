// Uploads to a real WordPress site on this machine, when one has been set up for the tests (its
// credentials file, WP_PEER_ENV_FILE or the peer's default place, holds the address and the
// users); skipped otherwise.

#include "editor/QuestWebsite.h"
#include "editor/iQuestDataSendController.h"
#include "map/MapController.h"
#include "platform/backends/curl/CurlHttpBackend.h"
#include "platform/services/HttpClient.h"
#include "game/GameTypes.h"
#include "quest/iQuest.h"
#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

using namespace zq;

namespace {

// Settings come from lines of the form KEY=value. A file that cannot be opened gives an empty map,
// which present() takes as no peer, so the tests skip.
std::map<std::string, std::string> peerSettings()
{
    const char* set = std::getenv("WP_PEER_ENV_FILE");
    const char* stateDir = std::getenv("WP_PEER_STATE_DIR");
    // A variable that is set but empty counts as unset. With neither variable the path is
    // /var/lib/wp-peer/credentials.env.
    std::string file = set && *set ? set : std::string(stateDir && *stateDir ? stateDir : "/var/lib/wp-peer") + "/credentials.env";
    std::map<std::string, std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The split is at the first '=', so a value may hold more of them: A=b=c gives the key A
        // and the value b=c.
        const auto eq = line.find('=');
        if (eq == std::string::npos || line.starts_with("#"))
            continue;
        std::string v = line.substr(eq + 1);
        // One pair of matching quotes is taken off, so "ab cd" in quotes gives ab cd. The size
        // test keeps a lone quote from being taken as both ends of a pair.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        out[line.substr(0, eq)] = v;
    }
    return out;
}

// The members are built in this order and destroyed in reverse: screen, map and sender need world
// to exist, and step goes before world does.
struct PeerWorld
{
    std::map<std::string, std::string> peer = peerSettings();
    test::TestScene world{[] {
        HostDef def;
        def.registerTypes = registerGameTypes;
        def.http = [] { return std::unique_ptr<HttpBackend>(std::make_unique<CurlHttpBackend>()); };
        return def;
    }()};
    // The process id and the clock make the name new for each run, so a search of the site for it
    // finds this run's upload and none left by earlier runs.
    std::unique_ptr<GameObject> step = std::make_unique<GameObject>(
        "peer-" + std::to_string(getpid()) + "-" +
        std::to_string(std::chrono::system_clock::now().time_since_epoch().count()));
    GameObject& screen = world.make("MapScreen", nullptr, false);
    MapController& map = screen.addComponent<MapController>();
    iQuestDataSendController& sender = screen.addComponent<iQuestDataSendController>();

    bool present() const { return peer.count("WP_PEER_BASE_URL") && peer.count("WP_PEER_USER"); }

    // Fills in the address, the certificates, the target point and the keys while the screen is
    // still inactive, and activates it last, so its components start with everything in place.
    void setUp(const std::string& user, const std::string& password)
    {
        map.setEnabled(false);
        auto& site = world.engine().installService(std::make_shared<QuestWebsite>());
        // The setting is expected without a slash at its end: one is added here, and mediaMatching
        // adds its own.
        site.base = peer["WP_PEER_BASE_URL"] + "/";
        HttpClient::of(world.engine()).setCaFile(peer["WP_PEER_CA_FILE"]);
        std::vector<std::uint8_t> px;
        // Makes 256 RGBA pixels, 1024 bytes. The index ends at 255, so the cast to a byte loses
        // nothing.
        for (int i = 0; i < 16 * 16; ++i)
            px.insert(px.end(), {200, 120, static_cast<std::uint8_t>(i), 255});
        auto picture = std::make_shared<Sprite>(std::make_shared<const Texture>("peer", 16, 16, std::move(px)));
        MapController::TargetPoints p;
        p.questTarget = &step->addComponent<Zandor::iQuest>();
        p.coordinates = "55.75 / 37.61";
        p.newTargetImage = picture;
        map.tPoints.add(p);
        sender.loadImg = picture;
        sender.ck_key = user;
        sender.cs_key = password;
        screen.setActive(true);
        world.step();
    }
    // Steps the world between looks at the condition, for at most limit seconds. The last call of
    // done() counts a condition that came true in the final step.
    bool waitFor(const std::function<bool()>& done, double limit = 30)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!done() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // Counts log lines, not occurrences: a line holding the text twice adds one.
    int logged(const std::string& text) const
    {
        int n = 0;
        for (const auto& l : world.logLines())
            n += l.find(text) != std::string::npos;
        return n;
    }
    // The media items whose title or file name holds that text, as the site lists them.
    int mediaMatching(const std::string& text)
    {
        // Gives -1 for a reply other than 200 or a body that is no JSON array; parsing without
        // exceptions turns a bad body into a value that is no array. One page is read, so the
        // count stops at 100.
        HttpRequest r;
        r.url = peer["WP_PEER_BASE_URL"] + "/wp-json/wp/v2/media?per_page=100&search=" + percentEncode(text);
        r.headers.emplace_back("Authorization", basicAuthorization(peer["WP_PEER_USER"], peer["WP_PEER_APP_PASSWORD"]));
        auto h = HttpClient::of(world.engine()).send(r);
        waitFor([&] { return h.done(); });
        auto list = nlohmann::json::parse(h.response().body, nullptr, false);
        return h.response().status == 200 && list.is_array() ? static_cast<int>(list.size()) : -1;
    }
};

TEST(WordPressPeer, BothUploadsMakeMediaItems)
{
    PeerWorld w;
    if (!w.present())
        GTEST_SKIP() << "no WordPress peer set up on this machine";
    w.setUp(w.peer["WP_PEER_USER"], w.peer["WP_PEER_APP_PASSWORD"]);
    // This name is the same in every run, so the site may already hold such items and the test
    // compares with the count from before.
    const int singlesBefore = w.mediaMatching("imageFromKestro");
    ASSERT_GE(singlesBefore, 0) << "the peer's media list cannot be read";

    w.sender.startRoutine("UploadMultipleFImages");
    // A refusal ends the wait too, so a failure shows at once with the log and not after 30
    // seconds.
    ASSERT_TRUE(w.waitFor([&] { return w.logged("Form upload complete!") == 1 || w.logged("upload refused") > 0; }))
        << testing::PrintToString(w.world.logLines());
    EXPECT_EQ(w.logged("Form upload complete!"), 1) << testing::PrintToString(w.world.logLines());
    EXPECT_EQ(w.mediaMatching(w.step->name()), 1);

    w.world.engine().pressKey(Key::F3);
    ASSERT_TRUE(w.waitFor([&] { return w.logged("Form upload complete!") == 2 || w.logged("upload refused") > 0; }));
    EXPECT_EQ(w.logged("Form upload complete!"), 2) << testing::PrintToString(w.world.logLines());
    // With 7 items before, 8 are expected; with a full page of 100, the count stays at 100.
    EXPECT_EQ(w.mediaMatching("imageFromKestro"), std::min(singlesBefore + 1, 100));
}

TEST(WordPressPeer, AWrongPasswordAndAUserWithoutTheUploadRightAreRefused)
{
    struct Case
    {
        // userKey is the name of a setting, not a user; logged is the text the log must hold
        // exactly once.
        std::string userKey, password, logged;
    };
    // Needed ahead of the loop, for the skip and because the second case takes its password from
    // these settings.
    PeerWorld probe;
    if (!probe.present())
        GTEST_SKIP() << "no WordPress peer set up on this machine";
    for (const Case& c : {Case{"WP_PEER_USER", "not the password", "upload refused: HTTP 401"},
                          Case{"WP_PEER_VIEWER_USER", probe.peer["WP_PEER_VIEWER_APP_PASSWORD"], "upload refused: HTTP 403"}}) {
        SCOPED_TRACE(c.userKey);
        // A new world for each case starts with its own log, so the counts below are of this case
        // alone.
        PeerWorld w;
        w.setUp(w.peer[c.userKey], c.password);
        w.sender.startRoutine("UploadMultipleFImages");
        ASSERT_TRUE(w.waitFor([&] { return w.logged("upload refused") > 0 || w.logged("Form upload complete!") > 0; }));
        EXPECT_EQ(w.logged(c.logged), 1) << testing::PrintToString(w.world.logLines());
        EXPECT_EQ(w.logged("Form upload complete!"), 0);
    }
}

} // namespace
