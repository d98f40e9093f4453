#pragma once

#include "platform/assets/Texture.h"

#include <memory>
#include <optional>

namespace zq {

// The pinhole model of the camera in pixels of the frame's picture.
struct CameraIntrinsics
{
    float fx = 0, fy = 0; // focal lengths
    float cx = 0, cy = 0; // principal point
};

// What the tracker gets from the camera once a frame.
struct CameraFrame
{
    long index = 0;                         // engine frame number
    double time = 0;                        // real time since start-up
    std::shared_ptr<const Texture> picture; // null when the backend delivers no pixels (headless)
    // From the backend when it knows its lens; otherwise the recogniser assumes a field of view.
    std::optional<CameraIntrinsics> intrinsics;
};

} // namespace zq
