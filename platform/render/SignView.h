#pragma once

#include "platform/ar/ArView.h"
#include "platform/core/Math.h"

#include <functional>
#include <optional>

namespace zq {

class GameObject;
class ImageTargetBehaviour;
class RectTransform;
class Scene;
class Transform;

// A point of the AR camera's space on the screen (pixels, origin lower left, as touches have
// them), and the direction of the camera's ray through such a pixel (z = 1), through the camera
// model of the screen (ArView: the camera picture's crop and the lens).
Vec2 arProject(const ArView& view, Vec3 camera);
Vec3 arRay(const ArView& view, Vec2 pixel);

// Where the AR camera sees 3D content. The renderer draws with it and the hit test of a touch
// reads it, so a finger lands on what is drawn:
//   below a tracked image target, on the sign where the camera sees it: at the pose the
//     recogniser reports, or, without one (a sign held up by `show`, the simulated camera), at
//     the held pose (heldSignPose); the target object's own place in the scene does not matter;
//   other 3D content from the world's origin, looking along +z.
class ArPlacement
{
public:
    static ArPlacement world() { return {}; }
    static ArPlacement onSign(const ArView& view, const ImageTargetBehaviour& target);
    // The placement of the content at g; none while g is below an image target that is not tracked
    // (the camera does not see it).
    static std::optional<ArPlacement> of(const ArView& view, const GameObject& g);

    // A point in t's own space to the camera's space, and back.
    Vec3 toCamera(const Transform& t, Vec3 local) const;
    Vec3 fromCamera(const Transform& t, Vec3 camera) const;

private:
    const Transform* target_ = nullptr; // null for content in the world
    TargetPose pose_{};
};

// The corners of a canvas's rectangle in the camera's space (lower left, lower right, upper right,
// upper left); false when it has no size, or a corner is behind the camera or too close to see:
// it is not drawn.
bool canvasCorners(const ArPlacement& placement, const RectTransform& canvas, Vec3 (&camera)[4]);

// The 3D content that the camera sees, each subtree with its placement, in the order the renderer
// collects it: the children of every tracked image target, then every root object that is neither
// an image target nor a screen canvas.
void forEachSeenContent(const Scene& scene, const ArView& view,
                        const std::function<void(const GameObject&, const ArPlacement&)>& fn);

} // namespace zq
