#pragma once

#include "platform/assets/AudioClip.h"
#include "platform/scene/Component.h"

#include <memory>

namespace zq {
template <class T> class TypeInfo;
}

// Marks an artefact step as reaching a goal; the artefact step reads it when its find is confirmed.
class GoalsActor : public zq::Component
{
public:
    int goalIndex = 0;
    std::shared_ptr<const zq::AudioClip> sound; // played once when the goal is reached

    static void describe(zq::TypeInfo<GoalsActor>& t);
};
