#pragma once

#include "platform/ar/TrackingStatus.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

#include <functional>
#include <optional>

namespace zq {

class GameObject;
class ImageTargetBehaviour;
class Scene;
class Transform;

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

// A point of the AR camera's space on the screen (pixels, origin lower left), and the direction
// of the camera's ray through a pixel (z = 1).
Vec2 arProject(int screenWidth, int screenHeight, Vec3 camera);
Vec3 arRay(int screenWidth, int screenHeight, Vec2 pixel);

// Where the AR camera sees 3D content. The renderer draws with it and the hit test of a touch
// reads it, so a finger lands on what is drawn:
//   below a tracked image target, on the sign as the camera sees it (the target object's own
//     place in the scene does not matter);
//   other 3D content from the world's origin, looking along +z.
class ArPlacement
{
public:
    static ArPlacement world() { return {}; }
    static ArPlacement onSign(int screenWidth, int screenHeight, const ImageTargetBehaviour& target);
    // The placement of the content at g; none while g is below an image target that is not tracked
    // (the camera does not see it).
    static std::optional<ArPlacement> of(int screenWidth, int screenHeight, const GameObject& g);

    // A point in t's own space to the camera's space, and back.
    Vec3 toCamera(const Transform& t, Vec3 local) const;
    Vec3 fromCamera(const Transform& t, Vec3 camera) const;

private:
    const Transform* target_ = nullptr; // null for content in the world
    SignPose pose_{};
};

class RectTransform;
// The corners of a canvas's rectangle in the camera's space (lower left, lower right, upper right,
// upper left); false when it has no size, or a corner is behind the camera or too close to see:
// it is not drawn.
bool canvasCorners(const ArPlacement& placement, const RectTransform& canvas, Vec3 (&camera)[4]);

// The 3D content that the camera sees, each subtree with its placement, in the order the renderer
// collects it: the children of every tracked image target, then every root object that is neither
// an image target nor a screen canvas.
void forEachSeenContent(const Scene& scene, int screenWidth, int screenHeight,
                        const std::function<void(const GameObject&, const ArPlacement&)>& fn);

} // namespace zq
