// A sign's content drawn where the camera sees the sign: frames with a sign warped at a known quad
// into a photograph go through the feature recogniser, the renderer draws a magenta canvas that
// covers the sign, and the canvas's corners on the screen must land on the sign's corners as the
// camera picture shows them (its crop to the portrait screen included). Taps go through the same
// placement.

#include "platform/ar/ArView.h"
#include "platform/ar/CameraDevice.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/HeadlessAr.h"
#include "platform/ar/HeadlessCamera.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ObjectTracker.h"
#include "platform/backends/opencv/CvImage.h"
#include "platform/backends/opencv/FeatureRecogniser.h"
#include "platform/touch/ScreenHit.h"
#include "platform/scene/Collider.h"
#include "platform/render/PngWriter.h"
#include "tests/platform/render/RenderFixture.h"
#include "tools/signset/SignSet.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace zq::test {
namespace {

constexpr int kScreenW = 360, kScreenH = 640; // a portrait phone screen, small to draw quickly

const cv::Mat& sign()
{
    static const cv::Mat s = signset::loadSigns(std::string(ZQ_SOURCE_DIR) + "/demo/pictures/signs").at(0);
    return s;
}

// The corners of the sign seen through the default lens of a 640 x 480 picture, or another.
std::vector<cv::Point2f> quadAt(double cx, double cy, double widthPx, double tilt, double roll,
                                const CameraIntrinsics& k = defaultIntrinsics(640, 480))
{
    return signset::squareSignQuad(cx, cy, widthPx, tilt, roll, k);
}

struct PlacementFixture : RenderFixture
{
    HeadlessAr ar;
    ImageTargetBehaviour* target = nullptr;
    GameObject* cover = nullptr;
    GameObject* button = nullptr;

    PlacementFixture() : RenderFixture(kScreenW, kScreenH), ar(installHeadlessAr(ts.engine()))
    {
        ts.engine().log().setSink(nullptr);
        ar.session.setRecogniser(std::make_shared<cvb::FeatureRecogniser>());
        auto& tracker = ar.session.objectTracker();
        DataSet& ds = tracker.createDataSet();
        tracker.runtimeImageSource().setFromTexture(std::make_shared<const Texture>(cvb::textureOf(sign(), "sign")),
                                                     0.15f, "sign");
        target = &ds.createTrackable(tracker.runtimeImageSource(), "sign");
        tracker.activateDataSet(ds);
        // A magenta canvas lying on the whole sign (a square, 0.15 m), as a quest's content does.
        cover = &ts.make("Cover", &target->gameObject());
        auto& rt = makeRect(*cover);
        rt.setSizeDelta({1000, 1000});
        rt.setLocalScale({0.15f / 1000, 0.15f / 1000, 0.15f / 1000});
        rt.setLocalEulerAngles({90, 0, 0});
        cover->addComponent<Canvas>();
        cover->addComponent<Image>().setColor(Color{1, 0, 1, 1});
        // And a button's collider over it.
        button = &ts.make("Button", &target->gameObject());
        button->addComponent<Collider>().setSize({0.15f, 0.01f, 0.15f});
    }

    void see(const cv::Mat& bgr)
    {
        ar.cameraBackend.setPicture(std::make_shared<const Texture>(cvb::textureOf(bgr, "frame")));
        ts.step();
    }

    // The sign's corners on the screen, where the camera picture shows them.
    std::vector<Vec2> onScreen(const std::vector<cv::Point2f>& quad)
    {
        const ArView view = currentArView(ts.engine(), kScreenW, kScreenH);
        std::vector<Vec2> out;
        for (const cv::Point2f& p : quad)
            out.push_back(view.pictureToScreen({p.x, p.y}));
        return out;
    }

    // The largest distance between a corner of the magenta quad drawn and the sign's corner there
    // (its outermost pixel towards that corner); infinity when nothing magenta is drawn.
    double cornerError(const std::vector<cv::Point2f>& quad)
    {
        const std::vector<Vec2> want = onScreen(quad);
        const Framebuffer& fb = renderer->currentFrame();
        if (const char* dir = std::getenv("ZQ_PLACEMENT_SHOTS")) {
            static int n = 0;
            writePng(Texture("shot", fb.width(), fb.height(), std::vector<std::uint8_t>(fb.data(), fb.data() + fb.width() * fb.height() * 4)),
                     std::string(dir) + "/shot-" + std::to_string(n++) + ".png");
        }
        Vec2 mid{0, 0};
        for (Vec2 w : want)
            mid = mid + w * 0.25f;
        double worst = 0;
        for (Vec2 w : want) {
            const Vec2 u = w - mid;
            double best = -1e9;
            Vec2 at{};
            for (int y = 0; y < fb.height(); ++y)
                for (int x = 0; x < fb.width(); ++x) {
                    const Texture::Pixel p = pixelAt(fb, x, y);
                    if (p.r < 230 || p.g > 30 || p.b < 230)
                        continue;
                    const Vec2 c{x + 0.5f, y + 0.5f};
                    const double d = (c.x - mid.x) * u.x + (c.y - mid.y) * u.y;
                    if (d > best)
                        best = d, at = c;
                }
            if (best == -1e9)
                return INFINITY;
            worst = std::max(worst, double(std::hypot(at.x - w.x, at.y - w.y)));
        }
        return worst;
    }
};

struct Placement
{
    const char* name;
    double cx, cy, width, tilt, roll;
    std::optional<CameraIntrinsics> lens = std::nullopt; // the camera's own, when it says
};

TEST(SignContentPlacement, TheSignsCanvasLiesOnTheSignAsTheScreenShowsIt)
{
    if (signset::photographs().empty())
        GTEST_SKIP() << "no photographs in " << signset::kPhotographFolder << " (scripts/packages.txt)";
    // Inside the part of a 640 x 480 picture that a portrait screen shows (x 185 .. 455).
    const Placement cases[] = {
        {"face on, middle", 320, 240, 190, 0, 0},   {"small, upper left", 250, 150, 110, 0, 0},
        {"tilted 40 deg", 330, 280, 170, 40, 0},   {"tilted the other way, rolled", 300, 230, 160, -35, 15},
        {"low, rolled 30 deg", 340, 360, 120, 10, 30},
        {"a longer lens, off centre", 300, 260, 160, 30, -10, CameraIntrinsics{820, 820, 300, 250}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementFixture f;
        f.ar.cameraBackend.setIntrinsics(c.lens);
        signset::Frame fr;
        fr.bgr = signset::photoBackground(signset::kFrameSize, 3);
        signset::placeSign(fr, sign(),
                           quadAt(c.cx, c.cy, c.width, c.tilt, c.roll, c.lens.value_or(defaultIntrinsics(640, 480))));
        for (int i = 0; i < 3; ++i)
            f.see(fr.bgr);
        ASSERT_EQ(f.target->status(), TrackingStatus::Tracked);
        EXPECT_LE(f.cornerError(fr.corners), 4.0);

        // A tap on the sign's middle meets its button; one beside the sign meets nothing.
        const std::vector<Vec2> s = f.onScreen(fr.corners);
        const Vec2 mid = (s[0] + s[1] + s[2] + s[3]) * 0.25f;
        EXPECT_EQ(colliderAt(f.ts.engine(), {mid.x, kScreenH - mid.y}), f.button);
        const float left = std::min(s[0].x, s[3].x) - 12;
        EXPECT_EQ(colliderAt(f.ts.engine(), {left, kScreenH - mid.y}), nullptr);
        // The one tap path hit-tests the canvas through the same placement: just inside each of
        // the sign's corners on the screen a tap meets the canvas, just outside it does not.
        for (int i = 0; i < 4; ++i) {
            const Vec2 c = s[size_t(i)], in = mid - c;
            const Vec2 u = in / std::hypot(in.x, in.y);
            const Vec2 inside = c + u * 7, outside = c - u * 7;
            EXPECT_EQ(hitAt(f.ts.engine(), {inside.x, kScreenH - inside.y}).graphic, f.cover) << "corner " << i;
            EXPECT_NE(hitAt(f.ts.engine(), {outside.x, kScreenH - outside.y}).graphic, f.cover) << "corner " << i;
        }
    }
}

TEST(SignContentPlacement, TheCanvasFollowsTheSignAlongAVideo)
{
    if (signset::photographs().empty())
        GTEST_SKIP() << "no photographs in " << signset::kPhotographFolder << " (scripts/packages.txt)";
    PlacementFixture f;
    const cv::Mat background = signset::photoBackground(signset::kFrameSize, 5);
    double worst = 0;
    for (int i = 0; i < 24; ++i) {
        // The sign drifts across the view, turning and coming closer.
        signset::Frame fr;
        fr.bgr = background.clone();
        signset::placeSign(fr, sign(), quadAt(260 + 3 * i, 200 + 2 * i, 120 + 1.5 * i, -20 + 2 * i, 0.5 * i));
        f.see(fr.bgr);
        if (i < 2)
            continue; // found on the second frame
        ASSERT_EQ(f.target->status(), TrackingStatus::Tracked) << "frame " << i;
        const double e = f.cornerError(fr.corners);
        EXPECT_LE(e, 5.0) << "frame " << i << " inliers " << f.target->inliers();
        worst = std::max(worst, e);
    }
    RecordProperty("worst_corner_error_px", std::to_string(worst));
}

} // namespace
} // namespace zq::test
