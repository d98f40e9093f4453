/*
 * Plays a folder of pictures and a video file through their camera sources and checks the order,
 * the content and the end, which grab() marks with null. Each test first writes its input into a
 * folder of its own. Every picture has one uniform grey, so a single pixel tells which one was
 * grabbed.
 */
#include "app/CameraSource.h"
#include "platform/backends/opencv/VideoFileCamera.h"
#include "platform/desktop/PictureFolderCamera.h"

#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

class CameraSources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("zq-sources-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// One picture a grab, in name order, skipping what is not a picture; then nothing.
TEST_F(CameraSources, PictureFolderPlaysItsPicturesInNameOrderOnce)
{
    // Written out of order and with one upper-case extension: the greys 20, 10, 30 must come back
    // as 10, 20, 30.
    for (auto [name, grey] : {std::pair{"b.png", 20}, std::pair{"a.PNG", 10}, std::pair{"c.png", 30}}) {
        Texture t("x", 4, 4, std::vector<std::uint8_t>(64, static_cast<std::uint8_t>(grey)));
        t.savePng(dir_ / name);
    }
    std::ofstream(dir_ / "readme.txt") << "not a picture";
    PictureFolderCamera camera(dir_);
    EXPECT_EQ(camera.pictureCount(), 3u);
    for (int grey : {10, 20, 30}) {
        auto p = camera.grab();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pixel(0, 0).r, grey);
    }
    EXPECT_EQ(camera.grab(), nullptr);
    EXPECT_FALSE(camera.setTorch(true));
    EXPECT_FALSE(camera.setFocusMode(FocusMode::ContinuousAuto));
}

TEST_F(CameraSources, VideoFilePlaysItsFramesThenNothing)
{
    const auto file = dir_ / "walk.avi";
    {
        // The inner block destroys the writer, which finishes the file before the camera opens it.
        cv::VideoWriter out(file.string(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, cv::Size(64, 48));
        ASSERT_TRUE(out.isOpened());
        // The greys are 0, 40, 80, 120 and 160, far enough apart for a tolerance of 6 to reveal a
        // skipped or repeated frame.
        for (int i = 0; i < 5; ++i)
            out.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(40 * i, 40 * i, 40 * i)));
    }
    auto camera = app::makeCameraSource(file.string());
    EXPECT_EQ(camera->describe(), "video walk.avi");
    int frames = 0;
    while (auto p = camera->grab()) {
        EXPECT_EQ(p->width(), 64);
        EXPECT_NEAR(p->pixel(10, 10).g, 40 * frames, 6); // JPEG-coded frames are near, not exact
        ++frames;
    }
    EXPECT_EQ(frames, 5);
}

} // namespace
} // namespace zq
