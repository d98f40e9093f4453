#pragma once

#include "platform/render/Painter.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/Rect.h"

namespace zq {

class GameObject;
class Transform;
class RectTransform;
class Input;

// Draws a UI tree into a painter: every object active in the scene, in tree order (parents
// before children), each of its enabled graphics in component order: images and sprites, raw
// images, labels and rich text, sliders, input fields; a button tints its object's graphics when
// pressed or not interactable; a scroll rect clips what is below it to its own rectangle.
//
// The canvas object's rectangle is stretched over the whole framebuffer of the painter (the
// screen for a screen canvas, a texture for a canvas on a sign); everything below it is placed by
// its rect transform relative to the canvas object.
class CanvasPainter
{
public:
    CanvasPainter(Painter& painter, TextPainter* text, const Input* input)
        : p_(painter), text_(text), input_(input)
    {
    }

    void drawCanvas(const GameObject& canvasObject);
    // The same onto a part of the framebuffer (pixels, y down): a canvas seen straight on.
    void drawCanvas(const GameObject& canvasObject, float left, float top, float right, float bottom);

private:
    void drawObject(const GameObject& g);
    Rect inCanvas(const RectTransform& rt) const;

    Painter& p_;
    TextPainter* text_;
    const Input* input_;
    const Transform* root_ = nullptr;
    Vec2 origin_{}; // the canvas rectangle's lower left corner, in the canvas object's space
    Vec2 scale_{1, 1}; // pixels per unit of the canvas object's space
    float targetLeft_ = 0, targetBottom_ = 0; // where the canvas rectangle's lower left corner goes
};

} // namespace zq
