#include "platform/backends/opencv/SignDetector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq::cvb {
namespace {

struct QuadCase
{
    const char* name;
    std::vector<cv::Point2f> corners;
    bool sane;
};

class SaneQuad : public ::testing::TestWithParam<QuadCase>
{
};

TEST_P(SaneQuad, Decides)
{
    EXPECT_EQ(saneQuad(GetParam().corners, 12), GetParam().sane);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaneQuad,
    ::testing::Values(QuadCase{"Square", {{10, 10}, {110, 10}, {110, 110}, {10, 110}}, true},
                      QuadCase{"Slanted", {{10, 10}, {60, 30}, {60, 90}, {10, 110}}, true},
                      QuadCase{"Mirrored", {{110, 10}, {10, 10}, {10, 110}, {110, 110}}, false},
                      QuadCase{"BowTie", {{10, 10}, {110, 110}, {110, 10}, {10, 110}}, false},
                      QuadCase{"Concave", {{10, 10}, {110, 10}, {40, 40}, {10, 110}}, false},
                      QuadCase{"Tiny", {{10, 10}, {18, 10}, {18, 18}, {10, 18}}, false},
                      QuadCase{"Sliver", {{10, 10}, {200, 10}, {200, 14}, {10, 14}}, false},
                      QuadCase{"Skewed", {{10, 10}, {200, 60}, {200, 70}, {10, 110}}, false},
                      QuadCase{"NotANumber", {{10, 10}, {NAN, 10}, {110, 110}, {10, 110}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PoseCase
{
    const char* name;
    cv::Vec3d position;      // metres, OpenCV camera frame (y down)
    double yaw, pitch, roll; // degrees
};

class PoseFromCorners : public ::testing::TestWithParam<PoseCase>
{
};

// Corners projected from a known pose give that pose back, in the engine's frame (y up).
TEST_P(PoseFromCorners, RecoversTheSignsPlace)
{
    const PoseCase& c = GetParam();
    const CameraIntrinsics k = intrinsicsFor(std::nullopt, {640, 480});
    auto rad = [](double d) { return d * CV_PI / 180; };
    cv::Matx33d ry(std::cos(rad(c.yaw)), 0, std::sin(rad(c.yaw)), 0, 1, 0, -std::sin(rad(c.yaw)), 0,
                   std::cos(rad(c.yaw)));
    cv::Matx33d rx(1, 0, 0, 0, std::cos(rad(c.pitch)), -std::sin(rad(c.pitch)), 0, std::sin(rad(c.pitch)),
                   std::cos(rad(c.pitch)));
    cv::Matx33d rz(std::cos(rad(c.roll)), -std::sin(rad(c.roll)), 0, std::sin(rad(c.roll)),
                   std::cos(rad(c.roll)), 0, 0, 0, 1);
    // Applied right to left: pitch first, then yaw, then roll. Another order gives a different
    // pose for Slanted, which uses all three.
    cv::Matx33d r = rz * ry * rx;
    // The height follows the 400 x 300 picture size passed below: 0.1125 m for a width of 0.15 m.
    const double w = 0.15, h = 0.15 * 300 / 400.0;
    std::vector<cv::Point2f> corners;
    for (cv::Vec3d p : {cv::Vec3d(-w / 2, -h / 2, 0), cv::Vec3d(w / 2, -h / 2, 0), cv::Vec3d(w / 2, h / 2, 0),
                        cv::Vec3d(-w / 2, h / 2, 0)}) {
        cv::Vec3d q = r * p + c.position;
        // Pinhole projection. In FaceOn the left edge lies at 554.26 * -0.075 / 0.5 + 320, about
        // pixel 236.9.
        corners.emplace_back(static_cast<float>(k.fx * q[0] / q[2] + k.cx),
                             static_cast<float>(k.fy * q[1] / q[2] + k.cy));
    }
    auto pose = poseFromCorners(corners, {400, 300}, 0.15f, k);
    ASSERT_TRUE(pose.has_value());
    EXPECT_NEAR(pose->position.x, c.position[0], 0.005);
    EXPECT_NEAR(pose->position.y, -c.position[1], 0.005);
    EXPECT_NEAR(pose->position.z, c.position[2], 0.01);
    // The sign's width axis is its picture's rightward edge; its up axis its picture's upward edge.
    auto engine = [](cv::Vec3d v) {
        return Vec3{static_cast<float>(v[0]), static_cast<float>(-v[1]), static_cast<float>(v[2])};
    };
    // With y down, the picture's upward edge is -y, and its face points along -z, towards the
    // camera when face on. The checks below expect these as the rotated z and y axes, so the sign
    // lies in its local xz plane.
    Vec3 right = engine(r * cv::Vec3d(1, 0, 0)), up = engine(r * cv::Vec3d(0, -1, 0)),
         out = engine(r * cv::Vec3d(0, 0, -1));
    // For unit vectors a difference of 0.02 is about 1.1 degrees.
    auto near = [](Vec3 a, Vec3 b) { return (a - b).length() < 0.02f; };
    Vec3 gr = pose->rotation * Vec3{1, 0, 0};
    EXPECT_TRUE(near(gr, right)) << gr.x << " " << gr.y << " " << gr.z << " want " << right.x << " "
                                 << right.y << " " << right.z;
    EXPECT_TRUE(near(pose->rotation * Vec3{0, 0, 1}, up));
    EXPECT_TRUE(near(pose->rotation * Vec3{0, 1, 0}, out));
}

INSTANTIATE_TEST_SUITE_P(Cases, PoseFromCorners,
                         ::testing::Values(PoseCase{"FaceOn", {0, 0, 0.5}, 0, 0, 0},
                                           PoseCase{"OffCentreTurned", {0.1, -0.05, 0.8}, 0, 0, 35},
                                           PoseCase{"Slanted", {-0.05, 0.05, 0.6}, 50, 10, -10},
                                           PoseCase{"UpsideDown", {0, 0, 1.2}, 0, 0, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

// Corners that no pose of the sign can give (a square sign seen as a 4 : 1 strip face on), or that
// put a corner behind the camera, give no pose.
TEST(PoseFromCorners, RefusesCornersNoPoseOfTheSignGives)
{
    const CameraIntrinsics k = intrinsicsFor(std::nullopt, {640, 480});
    EXPECT_FALSE(poseFromCorners({{120, 200}, {520, 200}, {520, 300}, {120, 300}}, {400, 400}, 0.15f, k));
    EXPECT_TRUE(poseFromCorners({{220, 140}, {420, 140}, {420, 340}, {220, 340}}, {400, 400}, 0.15f, k));
}

// A homography fitted to matches is refused when it throws a corner far outside the frame (as a
// chance fit on a few matches does), whatever the quad's shape.
TEST(Fit, RefusesCornersFarOutsideTheFrame)
{
    SignDetector detector;
    SignFeatures sign;
    sign.size = {400, 400};
    auto pairs = [&](const cv::Matx33d& h) {
        std::vector<cv::Point2f> s, f;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                s.emplace_back(25.f + 50 * x, 25.f + 50 * y);
        cv::perspectiveTransform(s, f, cv::Mat(h));
        return std::pair{s, f};
    };
    // Within the frame: a fifth of it, a little slanted.
    auto [s1, f1] = pairs(cv::Matx33d(0.5, 0.05, 200, 0.02, 0.5, 120, 0.0002, 0, 1));
    EXPECT_TRUE(detector.fit(sign, s1, f1, {640, 480}, 15));
    // Strongly foreshortened towards a vanishing point: its left corners land far off to the left.
    auto [s2, f2] = pairs(cv::Matx33d(1.8, 0, -900, 0.3, 1.0, -300, 0.002, 0, 1));
    EXPECT_FALSE(detector.fit(sign, s2, f2, {640, 480}, 15));
}

TEST(Intrinsics, TheBackendsLensElseASixtyDegreeView)
{
    CameraIntrinsics given{500, 510, 300, 200};
    // The given fy differs from fx, so a lens recomputed from the frame size would not pass.
    EXPECT_EQ(intrinsicsFor(given, {640, 480}).fy, 510);
    CameraIntrinsics def = intrinsicsFor(std::nullopt, {640, 480});
    EXPECT_NEAR(def.fx, 320 / std::tan(30 * CV_PI / 180), 0.01);
    EXPECT_EQ(def.cx, 320);
    EXPECT_EQ(def.cy, 240);
}

} // namespace
} // namespace zq::cvb
