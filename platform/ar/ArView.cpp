/*
 * Works out how the camera's space, its picture and the screen map onto each other, and where a
 * sign is drawn. currentArView picks a view from the running camera's picture or from the screen
 * alone; project then leads from a point in space through lens and crop to a screen pixel, and
 * rayThrough leads back. signPose uses such a view to place a target that has no pose of its own.
 */
#include "platform/ar/ArView.h"

#include "platform/ar/CameraDevice.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cmath>

namespace zq {

CameraIntrinsics defaultIntrinsics(int pictureWidth, int pictureHeight)
{
    // Half the width is seen under half the angle: a picture 640 wide at 60 degrees gives 320 /
    // tan(30°), about 554 pixels. The one value serves both axes, which assumes square pixels.
    const float f = pictureWidth * 0.5f / std::tan(kDefaultLensFieldOfView * 0.5f * kDeg2Rad);
    return {f, f, pictureWidth * 0.5f, pictureHeight * 0.5f};
}

CameraIntrinsics lensFor(const std::optional<CameraIntrinsics>& given, int pictureWidth, int pictureHeight)
{
    // rayThrough divides by fx and fy, so zero must not pass. NaN fails the comparisons already,
    // but infinity would pass them, hence the finite tests.
    if (given && given->fx > 0 && given->fy > 0 && std::isfinite(given->fx) && std::isfinite(given->fy) &&
        std::isfinite(given->cx) && std::isfinite(given->cy))
        return *given;
    return defaultIntrinsics(pictureWidth, pictureHeight);
}

ArView ArView::forPicture(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight,
                          const std::optional<CameraIntrinsics>& lens)
{
    // A size of zero would be a divisor in the scale below.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return screenOnly(screenWidth, screenHeight);
    ArView v;
    v.screenWidth = screenWidth;
    v.screenHeight = screenHeight;
    v.pictureWidth = pictureWidth;
    v.pictureHeight = pictureHeight;
    v.lens = lensFor(lens, pictureWidth, pictureHeight);
    // Fills the screen, cropping the picture's longer side.
    v.scale = std::max(float(screenWidth) / float(pictureWidth), float(screenHeight) / float(pictureHeight));
    // Half of what does not fit is cut from each side. A 1280 x 720 picture on a 1080 x 1920
    // screen has scale 1920 / 720 = 2.667, shows 405 of its columns and gets cropX = (1280 - 405)
    // / 2 = 437.5 and cropY = 0.
    v.cropX = (pictureWidth - screenWidth / v.scale) / 2;
    v.cropY = (pictureHeight - screenHeight / v.scale) / 2;
    return v;
}

ArView ArView::screenOnly(int screenWidth, int screenHeight)
{
    ArView v;
    v.screenWidth = screenWidth;
    v.screenHeight = screenHeight;
    v.pictureWidth = screenWidth;
    v.pictureHeight = screenHeight;
    // Taken from the height, as this angle is vertical. Scale stays 1 and the crop 0, so picture
    // and screen pixels are the same here.
    const float f = screenHeight * 0.5f / std::tan(kArCameraFieldOfView * 0.5f * kDeg2Rad);
    v.lens = {f, f, screenWidth * 0.5f, screenHeight * 0.5f};
    return v;
}

Vec2 ArView::pictureToScreen(Vec2 p) const { return {(p.x - cropX) * scale, (p.y - cropY) * scale}; }

Vec2 ArView::screenToPicture(Vec2 s) const { return {s.x / scale + cropX, s.y / scale + cropY}; }

std::optional<Vec3> ArView::project(Vec3 c, float nearPlane) const
{
    // Written as a negation so that a NaN depth is rejected as well.
    if (!(c.z > nearPlane))
        return std::nullopt;
    // The picture's y runs down, the camera's up.
    const Vec2 s = pictureToScreen({lens.cx + lens.fx * c.x / c.z, lens.cy - lens.fy * c.y / c.z});
    return Vec3{s.x, s.y, c.z};
}

Vec3 ArView::rayThrough(Vec2 screen) const
{
    const Vec2 p = screenToPicture(screen);
    // Undoes project: the minus turns y upwards again, and multiplying the result by a depth gives
    // the point at that depth.
    return {(p.x - lens.cx) / lens.fx, -(p.y - lens.cy) / lens.fy, 1};
}

TargetPose heldSignPose(const ArView& view, float widthMetres)
{
    // At distance d a sign of width W spans f * W / d pixels.
    const float width = widthMetres > 0 ? widthMetres : 0.2f;
    // The formula above solved for d. With a focal length of 1663 pixels, a width of 0.2 m and a
    // screen 1080 wide, d = 332.6 / 756, about 0.44 m.
    const float d = view.screenFocalLength() * width / (view.screenWidth * kHeldSignScreenShare);
    // Going through the screen's middle pixel, not straight ahead, centres the sign even when the
    // lens's principal point is off centre.
    const Vec3 centre = view.rayThrough({view.screenWidth * 0.5f, view.screenHeight * 0.5f}) * d;
    // The target's +y (the sign's face) turns towards the camera (-z), its +z (the sign's top)
    // upwards.
    return {centre, Quat::axisAngle({1, 0, 0}, -90)};
}

TargetPose signPose(const ArView& view, const ImageTargetBehaviour& target)
{
    if (const auto& p = target.pose())
        return *p;
    return heldSignPose(view, target.width());
}

ArView currentArView(Engine& engine, int screenWidth, int screenHeight)
{
    auto* camera = engine.findService<CameraDevice>();
    if (camera && camera->isRunning()) {
        const CameraFrame f = camera->frame();
        if (f.picture && !f.picture->empty())
            return ArView::forPicture(screenWidth, screenHeight, f.picture->width(), f.picture->height(),
                                      f.intrinsics);
    }
    return ArView::screenOnly(screenWidth, screenHeight);
}

} // namespace zq
