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

TEST(SignTray, SignsLieInRowsLargeEnoughToTellApartWithTheirLabelsAndHeldOnesFramed)
{
    // The demo's 13 signs beside a screen shown 960 pixels high: two columns of seven rows.
    SignTray thirteen(std::vector<SignTray::Sign>(13, {"x", nullptr}));
    const auto cells = thirteen.slots(228, 960);
    ASSERT_EQ(cells.size(), 13u);
    EXPECT_GE(cells[0].width, 80);
    EXPECT_EQ(cells[1].y, cells[0].y);                                     // a row of two
    EXPECT_GT(cells[2].y, cells[0].y + cells[0].height + SignTray::kLabelHeight); // the label between rows
    for (const WindowRect& c : cells)
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= 228 && c.y + c.height + SignTray::kLabelHeight <= 960);
    // A 1024 x 600 display: the tray is 600 high and the signs still more than 48 pixels.
    EXPECT_GE(thirteen.slots(WindowLayout::sideTrayWidth(600, 13), 600)[0].width, 48);

    SignTray tray({{"a", solid("a", 8, 8, kRed)}, {"b", solid("b", 8, 8, kStreet)}, {"c", nullptr}});
    auto slots = tray.slots(300, 400);
    ASSERT_EQ(slots.size(), 3u);
    const WindowRect s1 = slots[1];
    EXPECT_EQ(tray.signAt(300, 400, s1.x + s1.width / 2, s1.y + s1.height / 2), 1u);
    EXPECT_EQ(tray.signAt(300, 400, s1.x + 2, s1.y + s1.height + SignTray::kLabelHeight - 2), 1u); // its label
    EXPECT_FALSE(tray.signAt(300, 400, s1.x - 5, s1.y + 2));

    auto px = tray.draw(300, 400, [](size_t i) { return i == 0; });
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &px[(size_t(y) * 300 + size_t(x)) * 4];
        return Texture::Pixel{p[0], p[1], p[2], p[3]};
    };
    const WindowRect s0 = slots[0];
    EXPECT_EQ(at(s0.x + s0.width / 2, s0.y + s0.height / 2), kRed);          // a held sign as it is
    EXPECT_EQ(at(s0.x - 2, s0.y + 5), (Texture::Pixel{240, 190, 60, 255})); // in a gold frame
    EXPECT_EQ(at(s1.x + s1.width / 2, s1.y + s1.height / 2), kStreet);       // one not held is not dimmed
    EXPECT_EQ(at(s1.x - 1, s1.y + 5), (Texture::Pixel{90, 96, 110, 255}));
}

} // namespace
} // namespace zq
