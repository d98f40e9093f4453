/*
 * Walks a canvas object's tree and paints its active objects into the framebuffer. drawCanvas
 * first fixes the mapping from canvas space (y up) to target pixels (y down) in root_, origin_,
 * scale_ and the target corner; drawObject depends on that state, so it must run after it. An
 * object's box, font scale and button tint go on to drawGraphic, which picks the drawing by
 * component type and sends text through label. The painter's clip and drawing_ change on the way
 * and are put back as an object finishes.
 */
#include "platform/render/CanvasPainter.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace zq {

namespace {

// The tints a button puts on its own graphic.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The walk starts at g itself, so a button counts as pressed when the pressed object is the button
// or anything below it. A null g gives false.
bool isUnder(const GameObject* g, const GameObject& ancestor)
{
    for (; g; g = g->parent())
        if (g == &ancestor)
            return true;
    return false;
}

} // namespace

void CanvasPainter::drawCanvas(const GameObject& canvas)
{
    drawCanvas(canvas, 0, 0, float(p_.framebuffer().width()), float(p_.framebuffer().height()));
}

void CanvasPainter::drawCanvas(const GameObject& canvas, float left, float top, float right, float bottom)
{
    auto* rt = dynamic_cast<const RectTransform*>(&canvas.transform());
    if (!rt)
        return;
    // Brings every local position in step with its layout values before positions are read
    // through the transforms (rect transforms apply layout lazily).
    const_cast<RectTransform*>(rt)->refreshLayout();
    const Rect r = rt->rect();
    // An empty rectangle would divide by zero in scale_ below.
    if (r.width <= 0 || r.height <= 0)
        return;
    root_ = rt;
    origin_ = r.min();
    scale_ = {(right - left) / r.width, (bottom - top) / r.height};
    targetLeft_ = left;
    targetBottom_ = bottom;
    drawObject(canvas);
}

Rect CanvasPainter::inCanvas(const RectTransform& rt) const { return rectInCanvas(*root_, rt); }

void CanvasPainter::drawObject(const GameObject& g)
{
    if (!g.activeInHierarchy())
        return;
    // A disabled canvas hides what it holds (content on a lost sign).
    if (const Canvas* cv = g.getComponent<Canvas>(); cv && !cv->isActiveAndEnabled())
        return;
    auto* rt = dynamic_cast<const RectTransform*>(&g.transform());
    const PixelBox savedClip = p_.clip();
    if (rt) {
        const Rect r = inCanvas(*rt);
        // With an 800 x 600 canvas centred on its origin and a 1600 x 1200 target, origin_ is
        // (-400, -300) and scale_ is 2. A rectangle at (-100, -50) of size 200 x 100 then gets
        // left 600, right 1000, top 500 and bottom 700; y is subtracted from the target's bottom
        // because pixels count downwards.
        const float left = targetLeft_ + (r.x - origin_.x) * scale_.x;
        const float right = targetLeft_ + (r.x + r.width - origin_.x) * scale_.x;
        const float top = targetBottom_ - (r.y + r.height - origin_.y) * scale_.y;
        const float bottom = targetBottom_ - (r.y - origin_.y) * scale_.y;
        // Pixels per unit of the object's own rectangle, for font sizes.
        const float own = rt->rect().width;
        // A label 200 units wide that covers 400 pixels gives 2, so font size 14 is drawn at 28
        // pixels. Measuring the object's own width takes in any scale between it and the canvas; a
        // zero width falls back to the canvas scale.
        const float unit = own != 0 ? (right - left) / own : scale_.x;

        Color tint = Color::white();
        if (const Button* b = g.getComponent<Button>(); b && b->isActiveAndEnabled()) {
            // Not being interactable wins over being pressed.
            if (!b->interactable())
                tint = kDisabledTint;
            else if (input_ && isUnder(input_->pressedObject(), g))
                tint = kPressedTint;
        }

        DrawnObject seen;
        seen.object = &g;
        seen.left = left, seen.top = top, seen.right = right, seen.bottom = bottom;
        seen.clip = p_.clip();
        drawing_ = observer_ ? &seen : nullptr;
        // A field's placeholder label gives way to what is typed.
        const InputField* owner = g.parent() ? g.parent()->getComponent<InputField>() : nullptr;
        // Only direct children of the field are affected, and only their text; other graphics on
        // them are still drawn.
        const bool placeholderHidden = owner && !owner->text().empty();
        for (const auto& c : g.components()) {
            if (!c->isActiveAndEnabled())
                continue;
            if (placeholderHidden && (dynamic_cast<const Text*>(c.get()) || dynamic_cast<const RichText*>(c.get())))
                continue;
            if (!onFailure_) {
                drawGraphic(*c, g, left, top, right, bottom, unit, tint);
                continue;
            }
            try {
                drawGraphic(*c, g, left, top, right, bottom, unit, tint);
            } catch (const std::exception& e) {
                onFailure_(*c, e);
            }
        }
        // seen is local to this block, so the pointer is cleared before the observer runs and
        // before any child is visited.
        drawing_ = nullptr;
        if (observer_)
            (*observer_)(seen);
        // Set after the object's own graphics, so only the children are cut. Intersecting with the
        // present clip keeps a nested scroll rect inside the outer one.
        if (const ScrollRect* sr = g.getComponent<ScrollRect>(); sr && sr->isActiveAndEnabled())
            p_.setClip(p_.clip().intersect(Painter::coverage(left, top, right, bottom)));
    }
    // Outside the rt block: an object without a rect transform draws nothing itself, but its
    // children are still visited.
    for (const auto& child : g.children())
        drawObject(*child);
    p_.setClip(savedClip);
}

void CanvasPainter::label(const std::string& text, bool rich, float pixelSize, Color color, TextAlignment alignment,
                          float left, float top, float right, float bottom)
{
    if (!text_)
        return;
    const auto styled = styledText(text, rich, std::max(1, int(std::lround(pixelSize))), color);
    // Only the first label's layout is kept: drawGraphic notes the label after this call returns,
    // so later ones find it set. The layout is taken even when text is hidden.
    if (drawing_ && !drawing_->label) {
        drawing_->layout = text_->layout(styled, alignment, left, top, right, bottom);
        drawing_->textColor = color;
    }
    if (!textHidden_)
        text_->draw(p_, styled, alignment, left, top, right, bottom);
}

void CanvasPainter::drawGraphic(const Component& c, const GameObject&, float left, float top, float right,
                                float bottom, float unit, Color tint)
{
    if (auto* img = dynamic_cast<const Image*>(&c)) {
        Color col = times(img->color(), tint);
        // An image without a sprite texture becomes a plain rectangle in its colour, while a raw
        // image without a texture draws nothing.
        if (const auto& s = img->sprite(); s && s->texture()) {
            const PixelRect& pr = s->rect();
            p_.blit(*s->texture(), left, top, right, bottom, float(pr.x), float(pr.y), float(pr.width),
                    float(pr.height), col);
        } else {
            p_.fill(left, top, right, bottom, col);
        }
    } else if (auto* raw = dynamic_cast<const RawImage*>(&c)) {
        if (const auto& t = raw->texture(); t && !t->empty())
            p_.blit(*t, left, top, right, bottom, 0, 0, float(t->width()), float(t->height()),
                    times(raw->color(), tint));
    } else if (auto* text = dynamic_cast<const Text*>(&c)) {
        const bool first = drawing_ && !drawing_->label;
        label(text->text(), false, text->fontSize() * unit, times(text->color(), tint), text->alignment(), left, top,
              right, bottom);
        if (first)
            drawing_->label = text;
    } else if (auto* rich = dynamic_cast<const RichText*>(&c)) {
        const bool firstRich = drawing_ && !drawing_->label;
        label(rich->text(), true, rich->fontSize() * unit, times(rich->color(), tint), rich->alignment(), left, top,
              right, bottom);
        if (firstRich)
            drawing_->label = rich;
    } else if (auto* slider = dynamic_cast<const Slider*>(&c)) {
        // A track across the middle third of the rectangle, filled up to the value.
        const float h = bottom - top, y0 = top + h / 3, y1 = bottom - h / 3;
        p_.fill(left, y0, right, y1, times(Color{0.25f, 0.25f, 0.25f, 0.8f}, tint));
        // value() is used as a fraction of the width: 0.25 on a track from 100 to 300 fills up to
        // 150.
        p_.fill(left, y0, left + (right - left) * slider->value(), y1, times(Color{1, 1, 1, 1}, tint));
    } else if (auto* field = dynamic_cast<const InputField*>(&c)) {
        // The typed text, a line of half the field's height, inset from the left edge. A label
        // below the field is its placeholder, shown only while nothing is typed (drawObject).
        if (!field->text().empty()) {
            // A field 40 pixels high gets text of 20 pixels, inset by 8 on both sides. The height
            // is already in pixels, so unit is not applied.
            const float h = bottom - top, inset = h * 0.2f;
            label(field->text(), false, h * 0.5f, times(Color{0.1f, 0.1f, 0.1f, 1}, tint), TextAlignment::MiddleLeft,
                  left + inset, top, right - inset, bottom);
        }
    }
}

} // namespace zq
