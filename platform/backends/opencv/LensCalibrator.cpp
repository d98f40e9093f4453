/*
 * Estimates a camera's lens by finding one chessboard in several grey pictures and fitting a
 * single camera model to all the corners found. Each picture that shows the board adds one entry
 * to two parallel lists, the board's flat points and their seen pixels, which the solver pairs by
 * index. Pictures without the board are skipped, not fatal.
 */
#include "platform/backends/opencv/LensCalibrator.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <stdexcept>
#include <string>

namespace zq::cvb {

LensCalibration calibrateFromChessboards(const std::vector<cv::Mat>& greys, cv::Size inner, std::vector<bool>* found)
{
    if (inner.width < 3 || inner.height < 3)
        throw std::runtime_error("a chessboard needs at least 3 x 3 inner corners");
    cv::Size size;
    std::vector<std::vector<cv::Point3f>> object;
    std::vector<std::vector<cv::Point2f>> image;
    std::vector<cv::Point3f> board;
    // Row by row, the order in which findChessboardCorners returns corners: for 9 x 6, index 9 is
    // (0, 1). The unit of length affects only the board poses, which are dropped, not the
    // intrinsics.
    for (int y = 0; y < inner.height; ++y)
        for (int x = 0; x < inner.width; ++x)
            board.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.f); // in squares
    if (found)
        found->clear();
    for (const cv::Mat& g : greys) {
        if (size.area() == 0)
            size = g.size();
        if (g.size() != size)
            throw std::runtime_error("the pictures differ in size (" + std::to_string(g.cols) + " x " +
                                     std::to_string(g.rows) + " beside " + std::to_string(size.width) + " x " +
                                     std::to_string(size.height) + "): calibrate one camera mode at a time");
        std::vector<cv::Point2f> corners;
        const bool ok = cv::findChessboardCorners(g, inner, corners,
                                                  cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE);
        if (ok) {
            // The window is a half size, so each corner is refined within 23 x 23 pixels; (-1, -1)
            // means no dead zone in its middle.
            cv::cornerSubPix(g, corners, cv::Size(11, 11), cv::Size(-1, -1),
                             cv::TermCriteria(cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 30, 0.01));
            object.push_back(board);
            image.push_back(std::move(corners));
        }
        // Pushed for misses too, so indices match greys.
        if (found)
            found->push_back(ok);
    }
    // Also catches an empty greys, so size is set beyond here.
    if (image.size() < 3)
        throw std::runtime_error("the chessboard (" + std::to_string(inner.width) + " x " + std::to_string(inner.height) +
                                 " inner corners) was found in " + std::to_string(image.size()) +
                                 " picture(s); at least 3 are needed, from different angles");
    cv::Mat k, dist;
    std::vector<cv::Mat> rvecs, tvecs;
    // Square pixels and no tangential distortion: what phone and web cameras have, and steadier
    // from a handful of pictures.
    const double rms = cv::calibrateCamera(object, image, size, k, dist, rvecs, tvecs,
                                           cv::CALIB_FIX_ASPECT_RATIO | cv::CALIB_ZERO_TANGENT_DIST);
    LensCalibration l;
    l.width = size.width;
    l.height = size.height;
    l.intrinsics = {static_cast<float>(k.at<double>(0, 0)), static_cast<float>(k.at<double>(1, 1)),
                    static_cast<float>(k.at<double>(0, 2)), static_cast<float>(k.at<double>(1, 2))};
    // OpenCV's order is k1, k2, p1, p2, k3; the tangential p1 and p2 stay as zeros to keep k3 in
    // place.
    for (int i = 0; i < static_cast<int>(dist.total()); ++i)
        l.distortion.push_back(dist.at<double>(i));
    l.rms = rms;
    return l;
}

} // namespace zq::cvb
