/*
 * Scales a map object and drags it within a frame, the frame being the object that carries this
 * component. A drag takes two steps: BeginDrug stores the distance from pointer to map, and each
 * OnDrug adds it to the new pointer position and limits the result. Zooming changes the scale
 * alone, so the limits for the new size take effect at the next OnDrug.
 */
#include "map/mapZoomMove.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"

using namespace zq;

namespace {

// The lower bound is tested first, so crossed bounds (a map narrower than its frame) give the
// lower one for values below it and the upper one for all others.
float clampLowFirst(float v, float low, float high)
{
    // With crossed bounds, low 20 and high -20, a value of 0 gives 20 and a value of 30 gives -20.
    if (v < low)
        return low;
    if (v > high)
        return high;
    return v;
}

const RectTransform& rectOf(const GameObject& g)
{
    // The cast gives null for an object with a plain transform; the path tells which object was
    // meant.
    return require(dynamic_cast<const RectTransform*>(&g.transform()), "rectangle of " + g.path());
}

} // namespace

void mapZoomMove::ZoomIn()
{
    Transform& t = map->transform();
    const Vec3 s = t.localScale();
    // The step is added, not multiplied: from 1.0 it enlarges by a tenth, from 2.0 by a twentieth.
    t.setLocalScale(Vec3{s.x + 0.1f, s.y + 0.1f, s.z + 0.1f});
}

void mapZoomMove::ZoomOut()
{
    Transform& t = map->transform();
    const Vec3 s = t.localScale();
    t.setLocalScale(Vec3{s.x - 0.1f, s.y - 0.1f, s.z - 0.1f});
}

void mapZoomMove::BeginDrug()
{
    const Vec2 pointer = Input::of(engine()).pointerPosition();
    const Vec3 at = map->transform().position();
    // Keeps the grabbed spot under the pointer. With the map at x 300 and the pointer at 340 the
    // offset is -40, so a pointer moved to 360 puts the map at 320 instead of jumping to 360.
    offsetX = at.x - pointer.x;
    offsetY = at.y - pointer.y;
}

void mapZoomMove::OnDrug()
{
    const float s = map->transform().localScale().x;
    const Rect mapRect = rectOf(*map).rect();
    const Rect frameRect = rectOf(gameObject()).rect();
    // How far the map may move from the frame's position to either side before its edge comes
    // inside the frame. A map 1000 wide at scale 1.5 in a frame 600 wide gives 750 - 300 = 450.
    // The x scale serves for the height too, so the map must be scaled evenly.
    const float ex = mapRect.width * 0.5f * s - frameRect.width * 0.5f;
    const float ey = mapRect.height * 0.5f * s - frameRect.height * 0.5f;
    const Vec2 pointer = Input::of(engine()).pointerPosition();
    const Vec3 frame = transform().position();
    const float x = clampLowFirst(pointer.x + offsetX, frame.x - ex, frame.x + ex);
    const float y = clampLowFirst(pointer.y + offsetY, frame.y - ey, frame.y + ey);
    map->transform().setPosition(Vec3{x, y, 0});
}

void mapZoomMove::describe(TypeInfo<mapZoomMove>& t)
{
    t.doc("On the map's frame: enlarges, reduces and drags the map picture inside the frame.");
    t.field("map", &mapZoomMove::map)
        .doc("The map object that is moved and scaled; it has a rectangle (width and height in its own "
             "units).")
        .method("ZoomIn", &mapZoomMove::ZoomIn)
        .method("ZoomOut", &mapZoomMove::ZoomOut)
        .method("BeginDrug", &mapZoomMove::BeginDrug)
        .method("OnDrug", &mapZoomMove::OnDrug);
}
