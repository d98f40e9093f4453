#include "platform/render/SignView.h"

#include <cmath>

namespace zq {

Rect signScreenRect(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight)
{
    const float w = screenWidth * kHeldSignScreenShare;
    const float h = pictureWidth > 0 ? w * float(pictureHeight) / float(pictureWidth) : w;
    return {(screenWidth - w) / 2, (screenHeight - h) / 2, w, h};
}

float arFocalLength(int screenHeight) { return screenHeight * 0.5f / std::tan(kArCameraFieldOfView * 0.5f * kDeg2Rad); }

SignPose heldSignPose(int screenWidth, int screenHeight, float widthMetres)
{
    // At distance d a sign of width W spans f * W / d pixels.
    const float width = widthMetres > 0 ? widthMetres : 0.2f;
    const float d = arFocalLength(screenHeight) * width / (screenWidth * kHeldSignScreenShare);
    // The target's +y (the sign's face) turns towards the camera (-z), its +z (the sign's top)
    // upwards.
    return {{0, 0, d}, Quat::axisAngle({1, 0, 0}, -90), 1};
}

} // namespace zq
