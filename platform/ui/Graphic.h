#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Math.h"
#include "platform/scene/Registry.h"

namespace zq {

// Something a UI object shows: a label or a picture. Carries the tint that fades and colour
// tweens animate, and whether pointer presses on the object land on it.
class Graphic : public Component
{
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool r) { raycastTarget_ = r; }

    static void describe(TypeInfo<Graphic>& t);

protected:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

} // namespace zq
