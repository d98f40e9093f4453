#pragma once

#include "platform/engine/Texture.h"

#include <memory>

namespace zq {

// What the tracker gets from the camera once a frame.
struct CameraFrame
{
    long index = 0;                         // engine frame number
    double time = 0;                        // real time since start-up
    std::shared_ptr<const Texture> picture; // null when the backend delivers no pixels (headless)
};

} // namespace zq
