#pragma once

#include "platform/core/Math.h"

namespace zq {

class Engine;
class GameObject;

// The 3D object under a screen pixel (origin lower left): the nearest enabled collider on a shown
// object that the ray from the AR camera through that pixel passes through. The camera is the
// renderer's: the content of a tracked sign is where the sign is held up, other 3D objects are
// seen from the world's origin looking along +z; the content of a sign not tracked is not seen.
// Null when the ray hits none.
GameObject* colliderAt(Engine& engine, Vec2 screenPoint);

} // namespace zq
