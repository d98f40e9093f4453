#pragma once

#include "platform/core/Math.h"

namespace zq {

class Engine;
class GameObject;

// What a finger at a screen pixel (origin lower left) lands on among the screen canvases, as a
// window delivers a press:
//
//   the hit is the topmost shown graphic (enabled, raycast target, opacity above zero) whose
//     rectangle holds the point and is not cut off by a scroll list's viewport above it; root
//     canvases are stacked by sorting order (equal orders in scene order), and within a canvas
//     later objects in tree order lie over earlier ones;
//   the target is the object that handles the press: the hit itself or its nearest parent that
//     carries a component other than plain layout and graphics (a button, an input field, a game
//     component of its own), or the hit when none does.
//
// Canvases placed in the 3D scene (on a sign) are not screen canvases and are not hit here.
struct UiHit
{
    GameObject* graphic = nullptr;
    GameObject* target = nullptr;
};
UiHit uiHitAt(Engine& engine, Vec2 screenPoint);

} // namespace zq
