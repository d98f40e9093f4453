#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace zq {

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

} // namespace zq
