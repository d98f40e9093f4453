// The lens: measured from chessboard pictures, kept in a lens file, given by a camera that does not
// know its own.

#include "platform/ar/HeadlessCamera.h"
#include "platform/ar/LensFile.h"
#include "platform/backends/opencv/LensCalibrator.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <fstream>

namespace zq::cvb {
namespace {

// A 10 x 7 board (9 x 6 inner corners) seen through a known lens from a few angles.
std::vector<cv::Mat> chessboardViews(const cv::Matx33d& k)
{
    constexpr int sq = 40, margin = 40;
    cv::Mat board(7 * sq + 2 * margin, 10 * sq + 2 * margin, CV_8U, cv::Scalar(255));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            if ((x + y) % 2 == 0)
                board(cv::Rect(margin + x * sq, margin + y * sq, sq, sq)) = 0;
    // Board pixels to the plane of the calibration (one unit a square, the first inner corner at 0).
    const cv::Matx33d toPlane(1.0 / sq, 0, -double(margin) / sq - 1, 0, 1.0 / sq, -double(margin) / sq - 1, 0, 0, 1);
    std::vector<cv::Mat> out;
    const double views[][3] = {{0, 0, 0}, {25, 0, 5}, {-25, 10, -5}, {0, 30, 0}, {15, -25, 10}, {-20, -15, 20}};
    for (const auto& v : views) {
        cv::Vec3d rv(v[1] * CV_PI / 180, v[0] * CV_PI / 180, v[2] * CV_PI / 180);
        cv::Matx33d r;
        cv::Rodrigues(rv, r);
        // The board's middle (4, 2.5 squares) 14 squares in front of the camera.
        const cv::Vec3d t = cv::Vec3d(0, 0, 14) - r * cv::Vec3d(4, 2.5, 0);
        const cv::Matx33d rt(r(0, 0), r(0, 1), t[0], r(1, 0), r(1, 1), t[1], r(2, 0), r(2, 1), t[2]);
        cv::Mat picture;
        cv::warpPerspective(board, picture, cv::Mat(k * rt * toPlane), cv::Size(640, 480), cv::INTER_AREA,
                            cv::BORDER_CONSTANT, cv::Scalar(180));
        out.push_back(picture);
    }
    return out;
}

TEST(LensCalibration, MeasuresTheLensFromChessboardPictures)
{
    const cv::Matx33d k(700, 0, 330, 0, 700, 235, 0, 0, 1);
    std::vector<cv::Mat> views = chessboardViews(k);
    views.push_back(cv::Mat(480, 640, CV_8U, cv::Scalar(128))); // a picture without the board
    std::vector<bool> found;
    const LensCalibration lens = calibrateFromChessboards(views, {9, 6}, &found);
    EXPECT_EQ(std::count(found.begin(), found.end(), true), 6);
    EXPECT_FALSE(found.back());
    EXPECT_EQ(lens.width, 640);
    EXPECT_NEAR(lens.intrinsics.fx, 700, 14); // within 2%
    EXPECT_NEAR(lens.intrinsics.fy, 700, 14);
    EXPECT_NEAR(lens.intrinsics.cx, 330, 10);
    EXPECT_NEAR(lens.intrinsics.cy, 235, 10);
    EXPECT_LT(lens.rms, 0.5);

    EXPECT_THROW(calibrateFromChessboards({views.back(), views.back(), views[0]}, {9, 6}), std::runtime_error)
        << "one picture of the board is not enough";
}

TEST(LensFile, KeepsTheLensAndScalesItToPicturesOfTheSameShape)
{
    const std::filesystem::path dir = testing::TempDir();
    LensCalibration l;
    l.width = 640;
    l.height = 480;
    l.intrinsics = {612.5f, 611.0f, 318.0f, 243.5f};
    l.distortion = {0.1, -0.2, 0, 0, 0.05};
    l.rms = 0.3;
    writeLensFile(l, dir / "lens.json");
    const LensCalibration back = readLensFile(dir / "lens.json");
    EXPECT_EQ(back.width, 640);
    EXPECT_FLOAT_EQ(back.intrinsics.fy, 611.0f);
    EXPECT_EQ(back.distortion.size(), 5u);
    const auto half = back.forPicture(320, 240);
    ASSERT_TRUE(half);
    EXPECT_FLOAT_EQ(half->fx, 306.25f);
    EXPECT_FLOAT_EQ(half->cy, 121.75f);
    EXPECT_FALSE(back.forPicture(640, 360)) << "another shape is another camera mode";

    // Bad files name what is wrong.
    const std::pair<const char*, const char*> bad[] = {
        {"{\"width\": 640, \"height\": 480, \"fx\": 600, \"fy\": 600, \"cx\": 320}", "\"cy\" must be a number"},
        {"{\"width\": 640, \"height\": 480, \"fx\": -1, \"fy\": 600, \"cx\": 320, \"cy\": 240}", "fx and fy must be above 0"},
        {"{\"width\": 0.5, \"height\": 480, \"fx\": 600, \"fy\": 600, \"cx\": 320, \"cy\": 240}", "whole pixels"},
        {"[1, 2", "not JSON"},
    };
    for (const auto& [text, message] : bad) {
        std::ofstream(dir / "bad.json") << text;
        try {
            readLensFile(dir / "bad.json");
            ADD_FAILURE() << text << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(readLensFile(dir / "missing.json"), std::runtime_error);

    // A camera that knows no lens gives the file's, for the size of the pictures it delivers.
    auto inner = std::make_unique<HeadlessCamera>();
    HeadlessCamera& raw = *inner;
    CalibratedCamera camera(std::move(inner), back);
    raw.setPicture(std::make_shared<const Texture>("p", 320, 240, std::vector<std::uint8_t>(320 * 240 * 4, 0)));
    camera.grab();
    ASSERT_TRUE(camera.intrinsics());
    EXPECT_FLOAT_EQ(camera.intrinsics()->fx, 306.25f);
}

} // namespace
} // namespace zq::cvb
