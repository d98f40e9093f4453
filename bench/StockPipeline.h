#pragma once

// OpenCV's stock pipeline, to compare the recogniser with: default ORB (500 features, 8 levels) on
// sign and frame, the brute-force Hamming matcher with Lowe's ratio test (0.8), a RANSAC homography
// (4 pixels) with at least 15 agreeing matches.

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>

#include <optional>
#include <vector>

namespace zq::bench {

class StockPipeline
{
public:
    explicit StockPipeline(const cv::Mat& signGrey) : signSize_(signGrey.size())
    {
        orb_->detectAndCompute(signGrey, cv::noArray(), signKps_, signDesc_);
    }

    // The sign's corners in the frame (from the top left, clockwise), when found.
    std::optional<std::vector<cv::Point2f>> detect(const cv::Mat& grey) const
    {
        std::vector<cv::KeyPoint> kps;
        cv::Mat desc;
        orb_->detectAndCompute(grey, cv::noArray(), kps, desc);
        if (desc.empty() || signDesc_.empty())
            return std::nullopt;
        std::vector<std::vector<cv::DMatch>> knn;
        matcher_.knnMatch(desc, signDesc_, knn, 2);
        std::vector<cv::Point2f> a, b;
        for (const auto& m : knn)
            if (m.size() == 2 && m[0].distance < 0.8f * m[1].distance) {
                a.push_back(signKps_[static_cast<size_t>(m[0].trainIdx)].pt);
                b.push_back(kps[static_cast<size_t>(m[0].queryIdx)].pt);
            }
        if (a.size() < 15)
            return std::nullopt;
        std::vector<unsigned char> mask;
        cv::Mat h = cv::findHomography(a, b, cv::RANSAC, 4.0, mask);
        if (h.empty() || cv::countNonZero(mask) < 15)
            return std::nullopt;
        const float w = static_cast<float>(signSize_.width), hh = static_cast<float>(signSize_.height);
        std::vector<cv::Point2f> src{{0, 0}, {w, 0}, {w, hh}, {0, hh}}, dst;
        cv::perspectiveTransform(src, dst, h);
        return dst;
    }

private:
    cv::Ptr<cv::ORB> orb_ = cv::ORB::create();
    cv::BFMatcher matcher_{cv::NORM_HAMMING};
    std::vector<cv::KeyPoint> signKps_;
    cv::Mat signDesc_;
    cv::Size signSize_;
};

} // namespace zq::bench
