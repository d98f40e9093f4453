#pragma once

#include "platform/ar/DataSet.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"

namespace Zandor {
class iQuest;
}

// Makes the current step's sign trackable: keeps the one runtime dataset and, for every step,
// replaces its single image target by one made from the step's recognition picture, with an
// instance of the step template under it.
class LoadIT : public zq::Component
{
public:
    // Made once the tracker has started; runtime state, not part of the scene.
    zq::Ref<zq::DataSet> dataSet;

    // The width of every printed sign, in metres.
    static constexpr float kSignWidth = 0.15f;

    void start() override;

    // Replaces the current step by quest (a template) and returns the new image target's object.
    zq::GameObject& CreateTrack(zq::Ref<Zandor::iQuest> quest);

private:
    void CreateDataset();
};
