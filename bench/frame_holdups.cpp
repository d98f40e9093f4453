// Frames held up by the network or a picture, on the real clock as a window plays (a short pause
// between frames, as a window's frame leaves the rest of its 16 ms to the display): the longest
// frame from the start of each of these until it is done, beside the longest ordinary frame.
//   - a map request over HTTPS to a server on this machine, the first of its backend, so with
//     the TLS handshake and the loading of a CA store as large as the system's (the system's
//     certificates and the server's); the 1024 x 1024 PNG answer decoded in the frame it arrives
//   - the single-picture upload (the debug key's routine) of a 1920 x 1080 picture to a stand-in
//     of the quest's website
//   - the screenshot share of a 1920 x 1080 screen
// Goal: no frame over 16 ms.
//
//   build/release/bench/frame_holdups [ROUNDS]

#include "editor/QuestWebsite.h"
#include "editor/ScreenShotShare.h"
#include "editor/iQuestDataSendController.h"
#include "map/MapController.h"
#include "platform/backends/curl/CurlHttpBackend.h"
#include "platform/assets/Texture.h"
#include "platform/render/FrameRenderer.h"
#include "platform/services/AppFolders.h"
#include "platform/services/HttpClient.h"
#include "platform/services/PictureFetch.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Image.h"
#include "game/GameTypes.h"
#include "tests/helpers/FakeWordPress.h"
#include "tests/helpers/LocalHttpServer.h"
#include "tests/helpers/TestScene.h"
#include "tests/platform/ui/UiTestObjects.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

using namespace zq;

namespace {

using Steady = std::chrono::steady_clock;

// A street as a phone's camera sees it: smooth shapes with sensor noise (compresses as a photo).
std::shared_ptr<const Texture> streetPicture(int w, int h)
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    std::mt19937 rng(5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const int n = static_cast<int>(rng() % 11) - 5;
            p[0] = static_cast<std::uint8_t>(std::clamp(70 + x / 10 + n, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(110 + y / 9 + n, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp((y > h / 3 ? 60 : 170) + (x % 240 < 120 ? 20 : 0) + n, 0, 255));
            p[3] = 255;
        }
    return std::make_shared<const Texture>("street", w, h, std::move(px));
}

HostDef realClockHost(bool curl)
{
    HostDef def;
    def.clock = ClockKind::Real;
    def.registerTypes = registerGameTypes;
    if (curl)
        def.http = [] { return std::unique_ptr<HttpBackend>(std::make_unique<CurlHttpBackend>()); };
    return def;
}

struct Frames
{
    double longest = 0; // seconds
    int count = 0;
};

// Frames until done() holds (at most 20 s), timing each with the done() after it, which stands for
// game code of that frame.
Frames runUntil(test::TestScene& ts, const std::function<bool()>& done)
{
    Frames f;
    const auto start = Steady::now();
    bool finished = false;
    while (!finished && Steady::now() - start < std::chrono::seconds(20)) {
        const auto t0 = Steady::now();
        ts.step();
        finished = done();
        f.longest = std::max(f.longest, std::chrono::duration<double>(Steady::now() - t0).count());
        ++f.count;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!finished) {
        std::fprintf(stderr, "not done after 20 s\n");
        std::exit(1);
    }
    return f;
}

Frames ordinaryFrames(test::TestScene& ts)
{
    int n = 0;
    return runUntil(ts, [&n] { return ++n > 60; });
}

bool logged(const test::TestScene& ts, const std::string& text)
{
    for (const auto& l : ts.logLines())
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

// A CA file as large as the system's store, with the test server's certificate at its end.
std::string bigCaFile(const test::LocalHttpServer& server)
{
    const std::string path = server.caFile() + ".bundle";
    std::ofstream out(path, std::ios::binary);
    for (const std::string& f : {std::string("/etc/ssl/certs/ca-certificates.crt"), server.caFile()}) {
        std::ifstream in(f, std::ios::binary);
        out << in.rdbuf() << "\n";
    }
    return path;
}

struct Figures
{
    Frames ordinary, during;
};

Figures mapRequest()
{
    test::LocalHttpServer server(true);
    server.setAnswer(test::LocalHttpServer::Answer::Png);
    server.pictureSide = 1024;
    test::TestScene ts(realClockHost(true));
    HttpClient& client = HttpClient::of(ts.engine());
    client.setCaFile(bigCaFile(server));
    Figures f;
    f.ordinary = ordinaryFrames(ts);
    HttpRequestHandle h = client.get(server.base() + "/maps/api/staticmap?center=55.75,37.61&zoom=13&size=512x512"
                                                     "&scale=2&maptype=roadmap&key=KEY");
    bool decoded = false;
    f.during = runUntil(ts, [&] {
        if (!decoded && h.done()) {
            // As the map screen does in the frame the answer arrives: read and decode the picture.
            FetchedPicture p = readFetchedPicture(h.response(), "map");
            if (!p.ok()) {
                std::fprintf(stderr, "map request: %s\n", p.error.c_str());
                std::exit(1);
            }
            (void)p.texture.pixels();
            decoded = true;
        }
        return decoded;
    });
    return f;
}

Figures singleUpload()
{
    test::FakeWordPress site("organiser", "app pass 1234");
    test::TestScene ts(realClockHost(true));
    ts.engine().installService(std::make_shared<QuestWebsite>()).base = site.base();
    GameObject& screen = ts.make("MapScreen", nullptr, false);
    screen.addComponent<MapController>().setEnabled(false);
    auto& sender = screen.addComponent<iQuestDataSendController>();
    sender.ck_key = "organiser";
    sender.cs_key = "app pass 1234";
    sender.loadImg = std::make_shared<Sprite>(streetPicture(1920, 1080));
    screen.setActive(true);
    Figures f;
    f.ordinary = ordinaryFrames(ts);
    ts.engine().pressKey(Key::F3);
    f.during = runUntil(ts, [&] { return logged(ts, "Form upload complete!") || logged(ts, "upload refused"); });
    if (!logged(ts, "Form upload complete!")) {
        std::fprintf(stderr, "the upload was refused\n");
        std::exit(1);
    }
    return f;
}

Figures share()
{
    test::TestScene ts(realClockHost(false));
    GameObject& canvas = test::makeCanvas(ts, 1920, 1080);
    FrameRenderer::install(ts.engine(), nullptr);
    GameObject& street = test::makeUi(ts, "Street", canvas);
    auto& rt = static_cast<RectTransform&>(street.transform());
    rt.setAnchorMin({0, 0});
    rt.setAnchorMax({1, 1});
    rt.setSizeDelta({0, 0});
    street.addComponent<Image>().setSprite(std::make_shared<Sprite>(streetPicture(1920, 1080)));
    char tmpl[] = "/tmp/zq-bench-share-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    AppFolders::install(ts.engine(), dir);
    auto sheet = std::make_shared<RecordingShareSheet>();
    ShareSheet::install(ts.engine(), sheet);
    auto& shareButton = ts.make("ShareButton").addComponent<ScreenShotShare>();
    Figures f;
    f.ordinary = ordinaryFrames(ts);
    shareButton.Share();
    f.during = runUntil(ts, [&] { return !sheet->shared().empty(); });
    std::filesystem::remove_all(dir);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    struct Case
    {
        const char* name;
        Figures (*run)();
        double worst = 0, ordinary = 0;
        int frames = 0;
    };
    Case cases[] = {{"map request (first TLS handshake)", mapRequest},
                    {"single upload, 1920 x 1080", singleUpload},
                    {"screenshot share, 1920 x 1080", share}};
    for (int r = 0; r < rounds; ++r)
        for (Case& c : cases) {
            const Figures f = c.run();
            c.worst = std::max(c.worst, f.during.longest);
            c.ordinary = std::max(c.ordinary, f.ordinary.longest);
            c.frames = std::max(c.frames, f.during.count);
        }
    std::printf("longest frame while each runs, %d rounds (the worst round), against the longest ordinary frame\n",
                rounds);
    bool met = true;
    for (const Case& c : cases) {
        const bool ok = c.worst < 0.016;
        met = met && ok;
        std::printf("  %-36s %6.2f ms over %3d frames (ordinary %5.2f ms)  goal < 16 ms: %s\n", c.name,
                    c.worst * 1000, c.frames, c.ordinary * 1000, ok ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
