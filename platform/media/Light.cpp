/*
 * Describes the light's fields and method to the type registry, and passes each real change of
 * intensity to the engine's AvRecorder as an event.
 */
#include "platform/media/Light.h"

#include "platform/media/AvRecorder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace zq {

void Light::describe(TypeInfo<Light>& t)
{
    t.field("intensity", &Light::intensity_)
        .doc("Brightness of the light; SetIntensity changes it at run time.")
        .field("color", &Light::color_)
        .doc("Colour of the light.")
        .method("SetIntensity", &Light::setIntensity)
        .doc("A light; its intensity changes are recorded.");
}

void Light::setIntensity(float i)
{
    if (i < 0)
        i = 0;
    // Compared after the clamp, so setting -2 on a light already at 0 records nothing.
    if (i == intensity_)
        return;
    intensity_ = i;
    AvEvent e;
    e.kind = AvEventKind::LightIntensity;
    e.path = gameObject().path();
    e.value = i;
    AvRecorder::of(engine()).record(std::move(e));
}

} // namespace zq
