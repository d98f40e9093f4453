#pragma once

#include "platform/render/Painter.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

#include <exception>
#include <functional>
#include <string>

namespace zq {

class Component;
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
// What one drawn UI object took on the framebuffer, in drawing order: for the checks of a
// screen's layout (zandor check --screens).
struct DrawnObject
{
    const GameObject* object = nullptr;
    float left = 0, top = 0, right = 0, bottom = 0; // its rectangle in framebuffer pixels, y down
    PixelBox clip;                                  // the part of the framebuffer it may show in
    // Its first enabled label (text or rich text), and where the text went.
    const Component* label = nullptr;
    TextLayout layout;
    Color textColor;
};

class CanvasPainter
{
public:
    using DrawObserver = std::function<void(const DrawnObject&)>;

    // Called when drawing one graphic fails (a picture whose data turns out damaged); the rest
    // is drawn. Without it the failure propagates.
    using FailureHandler = std::function<void(const Component&, const std::exception&)>;

    CanvasPainter(Painter& painter, TextPainter* text, const Input* input, FailureHandler onFailure = {})
        : p_(painter), text_(text), input_(input), onFailure_(std::move(onFailure))
    {
    }

    void drawCanvas(const GameObject& canvasObject);
    // The same onto a part of the framebuffer (pixels, y down): a canvas seen straight on.
    void drawCanvas(const GameObject& canvasObject, float left, float top, float right, float bottom);

    // Told of every object drawn (null: nobody).
    void setObserver(const DrawObserver* o) { observer_ = o; }
    // Labels are left out (the rest is drawn as it is): what lies behind the text.
    void setTextHidden(bool on) { textHidden_ = on; }

private:
    void drawObject(const GameObject& g);
    void drawGraphic(const Component& c, const GameObject& g, float left, float top, float right, float bottom,
                     float unit, Color tint);
    Rect inCanvas(const RectTransform& rt) const;
    void label(const std::string& text, bool rich, float pixelSize, Color color, TextAlignment alignment, float left,
               float top, float right, float bottom);

    Painter& p_;
    TextPainter* text_;
    const Input* input_;
    FailureHandler onFailure_;
    const DrawObserver* observer_ = nullptr;
    bool textHidden_ = false;
    DrawnObject* drawing_ = nullptr; // filled while an observed object is drawn
    const Transform* root_ = nullptr;
    Vec2 origin_{}; // the canvas rectangle's lower left corner, in the canvas object's space
    Vec2 scale_{1, 1}; // pixels per unit of the canvas object's space
    float targetLeft_ = 0, targetBottom_ = 0; // where the canvas rectangle's lower left corner goes
};

} // namespace zq
