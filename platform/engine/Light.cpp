/*
 * Clamps a light's intensity at zero and hands each real change, with the object's path, to the
 * engine's recorder.
 */
#include "platform/engine/Light.h"

#include "platform/engine/AvRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"

namespace zq {

void Light::describe(TypeInfo<Light>& t)
{
    t.field("intensity", &Light::intensity_)
        .field("color", &Light::color_)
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
