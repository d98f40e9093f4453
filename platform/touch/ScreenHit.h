#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

#include <optional>
#include <string>

namespace zq {

class Engine;
class GameObject;

// What a finger at a screen pixel (origin lower left) lands on, as the frame is drawn:
//
//   every canvas, front to back: the screen canvases by sorting order (the last drawn first), then
//     the canvases placed in the world (on a sign, under a 3D object), the nearest first, each
//     where the renderer draws it (ArPlacement); within a canvas the topmost shown graphic
//     (enabled, raycast target, opacity above zero) whose rectangle holds the point and that no
//     scroll list's viewport above it cuts off, later objects in tree order lying over earlier
//     ones; a disabled canvas hides what it holds;
//   then, when no graphic is hit, the 3D object whose enabled collider the AR camera's ray through
//     the pixel meets first.
//
// The target is the object that handles the press: the graphic itself or its nearest parent that
// carries a component other than plain layout and graphics (a button, an input field, a game
// component of its own), or the graphic when none does.
struct ScreenHit
{
    GameObject* graphic = nullptr;
    GameObject* target = nullptr;
    GameObject* collider = nullptr; // only when no graphic is hit
};
ScreenHit hitAt(Engine& engine, Vec2 screenPoint);

// The 3D object under a screen pixel: the nearest enabled collider on a shown object that the ray
// from the AR camera through that pixel passes through, seen where the renderer draws it (the
// content of a sign that is not tracked is not seen). Null when the ray meets none. UI is not
// looked at (hitAt does both).
GameObject* colliderAt(Engine& engine, Vec2 screenPoint);

// A screen pixel (origin lower left) in the space of the canvas object that draws g, in that
// canvas's units: stretched over the screen for a screen canvas, where the camera's ray meets
// the canvas's plane for a canvas in the world. None when g is not UI or its canvas is not drawn.
std::optional<Vec2> pointInCanvas(Engine& engine, const GameObject& g, Vec2 screenPoint);

// Where an object is drawn on the screen now (pixels, origin lower left): a UI object's rectangle
// (the bounds of its corners when its canvas is seen at a slant), or a 3D object's collider box
// (its centre, and the bounds of its corners).
struct DrawnPlace
{
    Vec2 centre;
    Rect bounds;
};
// None when it is not drawn at all: not shown, in a canvas that is not drawn (hidden, disabled, on
// a sign the camera does not see, behind the camera), or neither UI nor an object with a collider.
// why says which.
std::optional<DrawnPlace> drawnPlace(Engine& engine, const GameObject& g, std::string* why = nullptr);

// Where a person would put a finger to press g (its drawn centre; of an object partly off the
// screen, the middle of the part that shows), or why they could not: it is not drawn, has zero
// size, lies off the screen, or another object would take the touch there
// (named). Whether g does anything with the press (a button that is not interactable) is the
// caller's question.
struct Aim
{
    std::optional<Vec2> point;
    std::string why;
    GameObject* coveredBy = nullptr; // what would take the touch, when that is why
};
Aim aimAt(Engine& engine, const GameObject& g);

} // namespace zq
