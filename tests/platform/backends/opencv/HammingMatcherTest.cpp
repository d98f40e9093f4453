#include "platform/backends/opencv/HammingMatcher.h"

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include <gtest/gtest.h>

namespace zq::cvb {
namespace {

cv::Mat randomDescriptors(int rows, std::uint64_t seed)
{
    cv::Mat m(rows, 32, CV_8U);
    cv::RNG rng(seed);
    rng.fill(m, cv::RNG::UNIFORM, 0, 256);
    return m;
}

// The same nearest and second-nearest distances as OpenCV's brute-force matcher.
TEST(HammingMatcher, AgreesWithOpenCvsBruteForceMatcher)
{
    cv::Mat train = randomDescriptors(300, 1), query = randomDescriptors(200, 2);
    // Some queries close to a train row, so that near matches are among the cases.
    for (int i = 0; i < 50; ++i) {
        // The row header shares query's memory, so this writes in place. Query i ends one bit away
        // from train row 3i: for i = 9, row 27 with bit 1 of byte 9 flipped.
        train.row(i * 3).copyTo(query.row(i));
        query.at<std::uint8_t>(i, i % 32) ^= static_cast<std::uint8_t>(1u << (i % 8));
    }
    std::vector<NearestTwo> mine = matchNearestTwo(query, train);
    std::vector<std::vector<cv::DMatch>> theirs;
    cv::BFMatcher(cv::NORM_HAMMING).knnMatch(query, train, theirs, 2);
    ASSERT_EQ(mine.size(), theirs.size());
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i].bestDistance, static_cast<int>(theirs[i][0].distance)) << i;
        EXPECT_EQ(mine[i].secondDistance, static_cast<int>(theirs[i][1].distance)) << i;
        // Elsewhere several train rows may tie for nearest and the matchers may choose
        // differently, so the index is checked just for the planted rows.
        if (i < 50) {
            EXPECT_EQ(mine[i].best, static_cast<int>(i * 3));
        }
    }
}

// Train sets of every length around the eight-wide blocks of the vector path, with repeated rows
// (ties go to the lowest index) and queries equal to a row: the plain nearest-two search's answer.
TEST(HammingMatcher, AnyLengthAndTiesGiveThePlainSearchsAnswer)
{
    for (int rows : {1, 7, 15, 16, 17, 23, 24, 31, 100, 257}) {
        cv::Mat train = randomDescriptors(rows, 10 + rows);
        for (int r = 3; r < rows; r += 5)
            train.row(r - 3).copyTo(train.row(r));
        cv::Mat query = randomDescriptors(40, 99);
        for (int i = 0; i < 40 && i < rows; i += 2)
            train.row(rows - 1 - i).copyTo(query.row(i));
        const std::vector<NearestTwo> got = matchNearestTwo(query, train);
        for (int i = 0; i < query.rows; ++i) {
            int best = -1, d1 = 1 << 30, d2 = 1 << 30;
            for (int j = 0; j < rows; ++j) {
                const int d = static_cast<int>(cv::norm(query.row(i), train.row(j), cv::NORM_HAMMING));
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                    best = j;
                } else if (d < d2) {
                    d2 = d;
                }
            }
            EXPECT_EQ(got[static_cast<size_t>(i)].best, best) << rows << " rows, query " << i;
            EXPECT_EQ(got[static_cast<size_t>(i)].bestDistance, d1) << rows << " rows, query " << i;
            EXPECT_EQ(got[static_cast<size_t>(i)].secondDistance, d2) << rows << " rows, query " << i;
        }
    }
}

TEST(HammingMatcher, EmptySidesGiveNoMatchAndBadShapesAreRefused)
{
    cv::Mat some = randomDescriptors(5, 3);
    auto none = matchNearestTwo(some, cv::Mat());
    ASSERT_EQ(none.size(), 5u);
    EXPECT_EQ(none[0].best, -1);
    EXPECT_TRUE(matchNearestTwo(cv::Mat(), some).empty());
    EXPECT_THROW(matchNearestTwo(some, cv::Mat(4, 16, CV_8U, cv::Scalar(0))), std::invalid_argument);
    // One train row: no second neighbour.
    auto one = matchNearestTwo(some.row(0), some.row(0));
    EXPECT_EQ(one[0].best, 0);
    EXPECT_EQ(one[0].bestDistance, 0);
    // Two 32-byte rows differ by at most 256 bits, so this value cannot be a real distance.
    EXPECT_EQ(one[0].secondDistance, 1 << 30);
}

} // namespace
} // namespace zq::cvb
