#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Math.h"

namespace zq {

template <class T> class TypeInfo;

// A light on a scene object. Nothing is lit yet; intensity changes are recorded by the AvRecorder
// so that fades can be followed.
class Light : public Component
{
public:
    static void describe(TypeInfo<Light>& t);

    float intensity() const { return intensity_; }
    void setIntensity(float i);
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

private:
    float intensity_ = 1;
    Color color_ = Color::white();
};

} // namespace zq
