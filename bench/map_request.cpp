// One static map request round trip over libcurl to a web server on this machine (plain HTTP on
// 127.0.0.1, answering a 512 x 512 PNG after a short think), the frames it spans, and how long
// those frames take next to ordinary frames with nothing in flight. The goal: no frame is slower
// while a request is in flight, since transfers only move on, without waiting, once per frame.
//
// Counters: frames per round trip, the longest frame in flight and the longest ordinary frame,
// in microseconds.

#include "map/GoogleMapsController.h"
#include "platform/backends/curl/CurlHttpBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/assets/Texture.h"
#include "platform/host/Host.h"
#include "platform/services/HttpClient.h"
#include "platform/services/PictureFetch.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace zq;

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string mapPicture()
{
    std::vector<std::uint8_t> px(512 * 512 * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 9));
    const Texture t("map", 512, 512, std::move(px));
    const auto file = std::filesystem::temp_directory_path() / "zq-bench-map.png";
    t.savePng(file);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

struct Server
{
    httplib::Server http;
    std::thread thread;
    int port = 0;
    explicit Server(std::string body)
    {
        http.Get("/maps/api/staticmap", [body](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the service thinks
            r.set_content(body, "image/png");
        });
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server()
    {
        http.stop();
        thread.join();
    }
};

double seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_MapRequestRoundTrip(benchmark::State& state)
{
    Server server(mapPicture());
    HostDef def;
    def.logSink = Log::Sink{};
    def.http = [] { return std::unique_ptr<HttpBackend>(std::make_unique<CurlHttpBackend>()); };
    Host host(std::move(def));
    Engine& e = host.engine();
    HttpClient& client = HttpClient::of(e);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) +
                            "/maps/api/staticmap?center=55.75,37.61&zoom=13&size=512x512&scale=1&maptype=roadmap"
                            "&markers=size:tiny%7Ccolor:red%7Clabel:A%7C55.75,37.61&key=KEY";

    // Ordinary frames first, for the comparison.
    double ordinary = 0;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = SteadyClock::now();
        e.frame();
        ordinary = std::max(ordinary, seconds(SteadyClock::now() - t0));
    }

    long frames = 0, trips = 0;
    double longestInFlight = 0;
    for (auto _ : state) {
        HttpRequestHandle h = client.get(url);
        while (!h.done()) {
            const auto t0 = SteadyClock::now();
            e.frame();
            longestInFlight = std::max(longestInFlight, seconds(SteadyClock::now() - t0));
            ++frames;
            // A window's frame at 60 fps leaves the rest of its 16 ms to the display.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FetchedPicture p = readFetchedPicture(h.response(), "map");
        if (!p.ok())
            state.SkipWithError(p.error.c_str());
        benchmark::DoNotOptimize(p.texture.width());
        ++trips;
    }
    state.counters["frames_per_trip"] = trips ? double(frames) / double(trips) : 0;
    state.counters["longest_frame_in_flight_us"] = longestInFlight * 1e6;
    state.counters["longest_ordinary_frame_us"] = ordinary * 1e6;
}
BENCHMARK(BM_MapRequestRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
