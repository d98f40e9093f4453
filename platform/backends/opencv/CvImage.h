#pragma once

#include "platform/assets/Texture.h"

#include <opencv2/core.hpp>

namespace zq::cvb {

// The picture in 8-bit grey, the way the feature detector wants it.
cv::Mat greyOf(const Texture& picture);
// An RGBA texture from a BGR (3 channels) or grey picture.
Texture textureOf(const cv::Mat& picture, const std::string& name);

} // namespace zq::cvb
