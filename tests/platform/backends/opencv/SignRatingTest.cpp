// Ratings rest on measured detection over simulated views, and say what to change.

#include "platform/backends/opencv/CvImage.h"
#include "platform/backends/opencv/SignRating.h"
#include "tools/signset/SignSet.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace zq::cvb {
namespace {

bool advises(const SignRating& r, const std::string& start)
{
    for (const std::string& a : r.advice)
        if (a.rfind(start, 0) == 0)
            return true;
    return false;
}

TEST(SignRating, MeasuredOverViewsWithAdviceForWhatIsMissed)
{
    const auto signs = signset::loadSigns(std::string(ZQ_SOURCE_DIR) + "/demo/pictures/signs");
    const Texture demo = textureOf(signs[2], "demo");
    // One motif repeated four times over: every feature has its twins elsewhere on the sign.
    cv::Mat tile;
    cv::resize(signs[6], tile, cv::Size(256, 256), 0, 0, cv::INTER_AREA);
    cv::Mat row, repeated;
    cv::hconcat(tile, tile, row);
    cv::vconcat(row, row, repeated);
    const Texture tiled = textureOf(repeated, "tiled");
    // Detail in one corner only, the rest plain.
    cv::Mat corner(512, 512, CV_8UC3, cv::Scalar(200, 200, 200));
    cv::resize(signs[4], corner(cv::Rect(0, 0, 160, 160)), cv::Size(160, 160), 0, 0, cv::INTER_AREA);
    const Texture bunched = textureOf(corner, "bunched");

    const SignSetRating r = rateSigns({{"demo", &demo}, {"tiled", &tiled}, {"bunched", &bunched}});
    ASSERT_EQ(r.signs.size(), 3u);
    const SignRating &d = r.signs[0], &t = r.signs[1], &b = r.signs[2];
    EXPECT_EQ(d.views, 16);
    EXPECT_GE(d.found, 14) << "a demo sign is found in nearly every view";
    EXPECT_NE(d.rating, "poor");
    EXPECT_TRUE(advises(t, "less symmetry")) << r.table();
    EXPECT_FALSE(advises(d, "less symmetry")) << r.table();
    EXPECT_TRUE(advises(b, "more texture")) << r.table();
    EXPECT_LT(b.recall(), d.recall()) << r.table();
    // The rating follows the measured share.
    for (const SignRating& s : r.signs) {
        const double f = s.recall();
        const char* want = f >= 0.9 ? "good" : f >= 0.7 ? "fair" : f >= 0.4 ? "poor" : "unusable";
        if (s.rating != "unusable") {
            EXPECT_EQ(s.rating, want) << s.name;
        }
    }
}

} // namespace
} // namespace zq::cvb
