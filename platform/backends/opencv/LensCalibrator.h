#pragma once

#include "platform/ar/LensFile.h"

#include <opencv2/core.hpp>

#include <vector>

namespace zq::cvb {

// The lens from pictures of a printed chessboard (OpenCV's calibration): innerCorners is the
// board's count of inner corners across and down (9 x 6 for a board of 10 x 7 squares). Every
// picture must be of one size. found gets, picture by picture, whether the board was found in it.
// Throws std::runtime_error when fewer than three pictures show the board.
LensCalibration calibrateFromChessboards(const std::vector<cv::Mat>& greys, cv::Size innerCorners,
                                         std::vector<bool>* found = nullptr);

} // namespace zq::cvb
