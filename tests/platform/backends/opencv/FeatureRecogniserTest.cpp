#include "platform/backends/opencv/FeatureRecogniser.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/HeadlessAr.h"
#include "platform/ar/HeadlessCamera.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/backends/opencv/CvImage.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "tools/signset/SignSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq::cvb {
namespace {

using S = TrackingStatus;

const std::vector<cv::Mat>& signs()
{
    static const std::vector<cv::Mat> s =
        signset::loadSigns(std::string(ZQ_SOURCE_DIR) + "/demo/pictures/signs");
    return s;
}

std::shared_ptr<const Texture> texture(const cv::Mat& bgr, const std::string& name)
{
    return std::make_shared<const Texture>(textureOf(bgr, name));
}

// Sign 0 held face on at a fifth of the frame, swaying a little from frame to frame.
std::shared_ptr<const Texture> signFrame(int i, double area = 0.2)
{
    signset::Condition c{.name = "held", .area = area, .tilt = 10 + 3 * std::sin(i * 0.4)};
    return texture(signset::makeFrame(signs()[0], 0, c, 5).bgr, "frame");
}

std::shared_ptr<const Texture> streetFrame()
{
    static const auto street = texture(signset::streetBackground(signset::kFrameSize, 99), "street");
    return street;
}

class FeatureRecogniserTest : public ::testing::Test
{
protected:
    FeatureRecogniserTest()
    {
        target.name = "sign_01";
        target.widthMetres = 0.15f;
        target.picture = texture(signs()[0], "sign_01");
    }

    TargetObservation see(std::shared_ptr<const Texture> picture)
    {
        CameraFrame f{index, index / 30.0, std::move(picture), std::nullopt};
        ++index;
        const ImageTargetDescription* targets[] = {&target};
        auto out = recogniser.observe(f, targets);
        EXPECT_EQ(out.size(), 1u);
        return out.at(0);
    }

    FeatureRecogniser recogniser;
    ImageTargetDescription target;
    long index = 0;
};

TEST_F(FeatureRecogniserTest, FoundAfterTwoFramesFollowedByFlowAndKeptThroughOneBadFrame)
{
    EXPECT_EQ(see(signFrame(0)).status, S::NoPose); // one sighting is not enough
    TargetObservation o = see(signFrame(1));
    EXPECT_EQ(o.status, S::Tracked);
    EXPECT_TRUE(o.pose.has_value());
    EXPECT_GE(o.inliers, 15);
    EXPECT_EQ(recogniser.lastFrame().followed, 1) << "the second frame follows the first by flow";
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(see(signFrame(i)).status, S::Tracked);
    // One frame without the sign (a hand in the way) raises no lost report.
    o = see(streetFrame());
    EXPECT_EQ(o.status, S::Tracked);
    EXPECT_TRUE(o.pose.has_value());
    EXPECT_EQ(see(signFrame(7)).status, S::Tracked);
}

// A camera held still: the same picture again keeps the pose exactly; pictures that differ only by
// sensor noise keep it within a millimetre (a fraction of a pixel), frame after frame, without the
// followed points dwindling.
TEST_F(FeatureRecogniserTest, AStillCameraGivesAStillPose)
{
    const signset::Frame base = signset::makeFrame(signs()[0], 0, {.name = "still", .area = 0.15, .tilt = 25}, 8);
    see(texture(base.bgr, "frame"));
    const TargetObservation first = see(texture(base.bgr, "frame"));
    ASSERT_EQ(first.status, S::Tracked);
    for (int i = 0; i < 3; ++i) {
        const TargetObservation o = see(texture(base.bgr, "frame"));
        ASSERT_TRUE(o.pose.has_value());
        EXPECT_EQ(o.pose->position, first.pose->position);
        EXPECT_EQ(o.inliers, first.inliers);
    }
    cv::RNG rng(4);
    for (int i = 0; i < 12; ++i) {
        cv::Mat noisy, n(base.bgr.size(), CV_16SC3);
        rng.fill(n, cv::RNG::NORMAL, 0, 3);
        base.bgr.convertTo(noisy, CV_16SC3);
        noisy += n;
        noisy.convertTo(noisy, CV_8UC3);
        const TargetObservation o = see(texture(noisy, "frame"));
        ASSERT_EQ(o.status, S::Tracked) << "frame " << i;
        EXPECT_LT((o.pose->position - first.pose->position).length(), 0.001f) << "frame " << i;
        EXPECT_GE(o.inliers, first.inliers / 2) << "frame " << i;
    }
}

TEST_F(FeatureRecogniserTest, LostSignIsExtendedTrackedWithItsPoseThenHasNoPose)
{
    see(signFrame(0));
    TargetObservation last = see(signFrame(1));
    ASSERT_EQ(last.status, S::Tracked);
    EXPECT_EQ(see(streetFrame()).status, S::Tracked);
    EXPECT_EQ(see(streetFrame()).status, S::Tracked);
    TargetObservation o = see(streetFrame());
    EXPECT_EQ(o.status, S::ExtendedTracked);
    ASSERT_TRUE(o.pose.has_value());
    EXPECT_EQ(o.pose->position, last.pose->position);
    // 1.5 s after the sign was last seen (frame 1, at 30 frames a second) it has no pose.
    long noPose = -1;
    while (noPose < 0 && index < 200) {
        o = see(streetFrame());
        if (o.status != S::ExtendedTracked) {
            noPose = index - 1;
        } else {
            EXPECT_TRUE(o.pose.has_value());
        }
    }
    EXPECT_EQ(o.status, S::NoPose);
    EXPECT_FALSE(o.pose.has_value());
    EXPECT_EQ(noPose, 1 + 45);
    // Back in view: extended tracking is over, so found needs two frames again.
    EXPECT_EQ(see(signFrame(2)).status, S::NoPose);
    EXPECT_EQ(see(signFrame(3)).status, S::Tracked);
}

TEST_F(FeatureRecogniserTest, ComingBackWhileExtendedTrackedIsTrackedAtOnce)
{
    see(signFrame(0));
    see(signFrame(1));
    for (int i = 0; i < 3; ++i)
        see(nullptr); // no picture at all counts as not seen
    ASSERT_EQ(see(nullptr).status, S::ExtendedTracked);
    EXPECT_EQ(see(signFrame(2)).status, S::Tracked);
}

TEST_F(FeatureRecogniserTest, ASignThatIsNotThereIsNeverReported)
{
    for (int i = 0; i < 6; ++i) {
        signset::Condition c{.name = "other", .area = 0.25};
        TargetObservation o = see(texture(signset::makeFrame(signs()[i + 1], i + 1, c, 3).bgr, "other"));
        EXPECT_EQ(o.status, S::NoPose) << "frame with sign " << i + 2;
        EXPECT_EQ(o.inliers, 0);
    }
}

// Through the tracker: the pose lands in the target's transform, at the distance the sign's
// printed width and its size in the picture give.
TEST(FeatureRecogniserInTracker, PlacesTheTargetWhereTheSignIs)
{
    Engine engine;
    engine.log().setSink(nullptr);
    HeadlessAr ar = installHeadlessAr(engine);
    ar.session.setRecogniser(std::make_shared<FeatureRecogniser>());
    engine.frame();
    ObjectTracker& tracker = ar.session.objectTracker();
    tracker.runtimeImageSource().setFromTexture(texture(signs()[0], "sign_01"), 0.15f, "sign_01");
    DataSet& ds = tracker.createDataSet();
    ImageTargetBehaviour& t = ds.createTrackable(tracker.runtimeImageSource(), "sign_01");
    tracker.activateDataSet(ds);
    signset::Condition c{.name = "face on", .area = 0.2};
    ar.cameraBackend.setPicture(texture(signset::makeFrame(signs()[0], 0, c, 2).bgr, "frame"));
    engine.frames(3);

    ASSERT_EQ(t.status(), S::Tracked);
    ASSERT_TRUE(t.pose().has_value());
    EXPECT_GT(t.inliers(), 30);
    const double focal = 320 / std::tan(30 * CV_PI / 180), side = std::sqrt(0.2 * 640 * 480);
    EXPECT_NEAR(t.transform().position().z, 0.15 * focal / side, 0.05 * 0.15 * focal / side);
    EXPECT_EQ(t.transform().position(), t.pose()->position);
    // Face on: the sign's face looks back at the camera.
    EXPECT_LT((t.transform().rotation() * Vec3{0, 1, 0}).z, -0.9f);
}

} // namespace
} // namespace zq::cvb
