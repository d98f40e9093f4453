// The window's simulated camera: the street it sees, a sign held up in it and reported as tracked,
// and the tray the signs are picked from.

#include "platform/desktop/SimulatedCamera.h"
#include "platform/ar/ArSession.h"
#include "platform/ar/CameraDevice.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ObjectTracker.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/desktop/SignTray.h"
#include "platform/host/Host.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

std::shared_ptr<const Texture> solid(const std::string& name, int w, int h, Texture::Pixel c)
{
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return std::make_shared<const Texture>(name, w, h, std::move(px));
}

const Texture::Pixel kStreet{40, 60, 80, 255}, kRed{200, 10, 10, 255};

TEST(SimulatedCamera, AHeldSignIsDrawnInTheMiddleOfTheStreetAndReportedTracked)
{
    auto street = solid("street_view", 100, 200, kStreet);
    SimulatedCamera* backend = nullptr;
    HostDef def;
    def.logSink = Log::Sink{};
    def.camera = [&]() -> std::unique_ptr<CameraBackend> {
        auto c = std::make_unique<SimulatedCamera>(street);
        backend = c.get();
        return c;
    };
    Host host(std::move(def));
    backend->setRecogniser(host.scriptedRecogniser());
    Engine& engine = host.engine();
    auto step = [&] { engine.frame(); };
    ObjectTracker& tracker = engine.service<ArSession>().objectTracker();
    DataSet& ds = tracker.createDataSet();
    tracker.runtimeImageSource().setFromTexture(solid("sign_a", 10, 10, kRed), 0.2f, "sign_a");
    ImageTargetBehaviour& target = ds.createTrackable(tracker.runtimeImageSource(), "sign_a");
    tracker.activateDataSet(ds);
    step();
    EXPECT_EQ(backend->grab(), street); // nothing held: the street as it is
    EXPECT_EQ(target.status(), TrackingStatus::NoPose);

    backend->hold("sign_a", solid("sign_a", 10, 10, kRed));
    step();
    EXPECT_EQ(target.status(), TrackingStatus::Tracked);
    auto seen = backend->grab();
    EXPECT_EQ(seen->pixel(50, 100), kRed);
    // 0.7 of the width across the middle, the card's edge around it, the street beyond.
    EXPECT_EQ(seen->pixel(16, 100), kRed);
    EXPECT_EQ(seen->pixel(84, 100), kRed);
    EXPECT_EQ(seen->pixel(50, 10), kStreet);
    EXPECT_EQ(seen->pixel(5, 100), kStreet);

    backend->takeAway("sign_a");
    step();
    EXPECT_EQ(target.status(), TrackingStatus::NoPose);
    EXPECT_EQ(backend->grab(), street);

    // The torch lights the street up.
    engine.service<CameraDevice>().setFlashTorchMode(true);
    EXPECT_GT(backend->grab()->pixel(50, 10).r, kStreet.r);
}

TEST(SignTray, SlotsAreACentredRowAndHeldSignsAreFramed)
{
    SignTray tray({{"a", solid("a", 8, 8, kRed)}, {"b", solid("b", 8, 8, kStreet)}, {"c", nullptr}});
    auto slots = tray.slots(500, 100);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].width, 80); // the tray's height less its padding
    EXPECT_EQ(slots[0].x, 500 - (slots[2].x + 80));
    EXPECT_EQ(tray.signAt(500, 100, slots[1].x + 40, 50), 1u);
    EXPECT_FALSE(tray.signAt(500, 100, slots[1].x - 5, 50));
    // Many signs in a narrow tray shrink to fit its width.
    SignTray many(std::vector<SignTray::Sign>(20, {"x", nullptr}));
    auto small = many.slots(500, 100);
    EXPECT_LE(small.back().x + small.back().width, 500);

    auto px = tray.draw(500, 100, [](size_t i) { return i == 0; });
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &px[(size_t(y) * 500 + size_t(x)) * 4];
        return Texture::Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(slots[0].x + 40, 50), kRed);                               // a held sign as it is
    EXPECT_EQ(at(slots[0].x - 2, 50), (Texture::Pixel{240, 190, 60, 255})); // in a gold frame
    EXPECT_LT(at(slots[1].x + 40, 50).b, kStreet.b);                        // one not held is dimmed
    EXPECT_EQ(at(slots[1].x - 1, 50), (Texture::Pixel{90, 96, 110, 255}));
}

} // namespace
} // namespace zq
