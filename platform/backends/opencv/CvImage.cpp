/*
 * Converts between engine textures and OpenCV matrices, with each result holding its own pixels.
 */
#include "platform/backends/opencv/CvImage.h"

#include <opencv2/imgproc.hpp>

#include <stdexcept>

namespace zq::cvb {

cv::Mat greyOf(const Texture& picture)
{
    if (picture.empty())
        return {};
    const auto& px = picture.pixels();
    // The texture's pixels are only read: the header does not copy them.
    cv::Mat rgba(picture.height(), picture.width(), CV_8UC4, const_cast<std::uint8_t*>(px.data()));
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    return grey;
}

Texture textureOf(const cv::Mat& picture, const std::string& name)
{
    cv::Mat rgba;
    // Three channels are read as BGR; four are copied in the order they stand, so they must be
    // RGBA already.
    if (picture.type() == CV_8UC3)
        cv::cvtColor(picture, rgba, cv::COLOR_BGR2RGBA);
    else if (picture.type() == CV_8UC1)
        cv::cvtColor(picture, rgba, cv::COLOR_GRAY2RGBA);
    else if (picture.type() == CV_8UC4)
        rgba = picture.clone();
    else
        throw std::invalid_argument("textureOf: an 8-bit picture with 1, 3 or 4 channels is needed");
    if (!rgba.isContinuous())
        rgba = rgba.clone();
    // This range holds just the pixels only when rows follow each other without gaps: 2 by 2
    // pixels give 16 bytes.
    std::vector<std::uint8_t> bytes(rgba.datastart, rgba.dataend);
    return Texture(name, rgba.cols, rgba.rows, std::move(bytes));
}

} // namespace zq::cvb
