#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Rect.h"

#include <vector>

namespace zq {

class RectTransform;

class Scene;

// The root of a UI tree. A canvas object at the root of the scene covers the screen (see
// RectTransform); nested canvases only group, and one under a 3D object is drawn in the world (on
// a sign). sortingOrder orders root canvases when drawn and hit.
class Canvas : public Component
{
public:
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int o) { sortingOrder_ = o; }

    // Lays the tree out once the canvas is in the scene: a root canvas takes the screen's size.
    void awake() override;

    static void describe(TypeInfo<Canvas>& t);

private:
    int sortingOrder_ = 0;
};

// Whether the object or one of its parents carries a canvas: it is UI, drawn and hit in a canvas.
bool underCanvas(const GameObject& g);

// A root object with a shown canvas covers the screen.
bool isScreenCanvas(const GameObject& g);
// An object with a canvas under a 3D object is placed in the world (on a sign).
bool isWorldCanvas(const GameObject& g);
// The canvas object whose drawing holds g (a screen canvas or a canvas in the world; nested
// canvases only group); null when g is not UI.
const GameObject* drawingCanvas(const GameObject& g);
// The rectangle of rt in the space of the canvas object that draws it (UI below a canvas does not
// rotate, so two corners give it): what the painter draws, what a touch is tested against and
// where a scroll list's content lies.
Rect rectInCanvas(const Transform& canvas, const RectTransform& rt);
// The screen canvases in the order they are drawn, back to front: by sorting order, equal orders
// in scene order.
std::vector<const GameObject*> screenCanvasesInDrawingOrder(const Scene& scene);

} // namespace zq
