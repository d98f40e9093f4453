#pragma once

#include "platform/ar/CameraFrame.h"
#include "platform/ar/TargetObservation.h"
#include "platform/ar/TrackingStatus.h"
#include "platform/core/Math.h"

#include <optional>

namespace zq {

class Engine;
class ImageTargetBehaviour;

// How a sign held up to the camera is seen when no real pose is known (the headless camera, the
// window's simulated one, `show SIGN`): upright, facing the camera, in the middle of the screen,
// across this share of the screen's width.
constexpr float kHeldSignScreenShare = 0.7f;
// The AR camera's vertical field of view on the screen when there is no camera picture, degrees.
constexpr float kArCameraFieldOfView = 60.0f;
// The horizontal field of view assumed for a camera picture whose lens nobody gave, degrees.
constexpr float kDefaultLensFieldOfView = 60.0f;

inline bool isTracked(TrackingStatus s)
{
    return s == TrackingStatus::Tracked || s == TrackingStatus::ExtendedTracked;
}

// The lens assumed for a picture of that size when the camera gives none (see kDefaultLensFieldOfView).
CameraIntrinsics defaultIntrinsics(int pictureWidth, int pictureHeight);
// The camera's own lens when it gives a usable one, else the default one.
CameraIntrinsics lensFor(const std::optional<CameraIntrinsics>& given, int pictureWidth, int pictureHeight);

// The AR camera as the screen shows it. The camera's picture fills the screen, cropped on its
// longer side as a phone's preview is (scaled by `scale`, its pixel (cropX, cropY) at the screen's
// top left corner), and a point in the camera's space (metres; x to the right, y up, z forward)
// lands on the screen where the lens puts it in the picture, then through that crop. Without a
// picture the screen is the picture, seen with kArCameraFieldOfView.
//
// The renderer draws the camera picture, the signs' content and other 3D content through one view,
// and taps are cast back through the same one (ArPlacement in platform/render/SignView.h), so what
// is drawn on a sign is where it is touched.
// Screen pixels here are the framebuffer's: origin at the top left, y down.
struct ArView
{
    int screenWidth = 0, screenHeight = 0;
    int pictureWidth = 0, pictureHeight = 0;
    CameraIntrinsics lens; // in picture pixels
    float scale = 1;
    float cropX = 0, cropY = 0;

    // A picture of that size taken through that lens (the default one when none), on that screen.
    static ArView forPicture(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight,
                             const std::optional<CameraIntrinsics>& lens);
    // No picture: the screen itself, with kArCameraFieldOfView vertically.
    static ArView screenOnly(int screenWidth, int screenHeight);

    // Picture pixel to screen pixel and back.
    Vec2 pictureToScreen(Vec2 picture) const;
    Vec2 screenToPicture(Vec2 screen) const;
    // The screen pixel of a point in the camera's space, its z the depth; none for a point at or
    // behind nearPlane.
    std::optional<Vec3> project(Vec3 camera, float nearPlane = 0.01f) const;
    // The direction through a screen pixel in the camera's space, scaled to z = 1.
    Vec3 rayThrough(Vec2 screen) const;
    // The screen's focal length in screen pixels (vertical).
    float screenFocalLength() const { return lens.fy * scale; }
};

// The pose a target is drawn at: the recogniser's when it reports one, otherwise the held pose.
TargetPose signPose(const ArView& view, const ImageTargetBehaviour& target);
// A sign of that printed width held up to the camera (see kHeldSignScreenShare); its own space
// has the sign in its x-z plane facing +y, its top edge towards +z, as image targets have.
TargetPose heldSignPose(const ArView& view, float widthMetres);
// The view of the engine's screen now: the camera device's current picture and lens while it runs
// and gives a picture, the screen alone otherwise.
ArView currentArView(Engine& engine, int screenWidth, int screenHeight);

} // namespace zq
