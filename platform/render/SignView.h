#pragma once

#include "platform/ar/TrackingStatus.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace zq {

// How a sign held up to the camera is seen when no real pose is known (the headless camera, the
// window's simulated one): upright, facing the camera, in the middle of the screen, across this
// share of the screen's width. The camera view draws the sign's picture there and the 3D content
// of its target is drawn on the same place, so the two agree.
constexpr float kHeldSignScreenShare = 0.7f;
// The AR camera's vertical field of view, degrees.
constexpr float kArCameraFieldOfView = 60.0f;

inline bool isTracked(TrackingStatus s)
{
    return s == TrackingStatus::Tracked || s == TrackingStatus::ExtendedTracked;
}

// Where a held-up sign of that picture size appears, in screen pixels (origin lower left).
Rect signScreenRect(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight);

// The pose of a held-up sign in the AR camera's space (camera at the origin looking along +z,
// y up): the target's own space has the sign in its x-z plane, facing +y, as image targets
// have; the sign's top edge is towards +z. widthMetres is the printed width.
struct SignPose
{
    Vec3 position;
    Quat rotation;
    float scale = 1; // the target's space is in metres
};
SignPose heldSignPose(int screenWidth, int screenHeight, float widthMetres);

// The AR camera's focal length in pixels for a screen of that height.
float arFocalLength(int screenHeight);

} // namespace zq
