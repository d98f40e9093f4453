#pragma once

#include "platform/scene/Component.h"

#include <cstdint>

namespace zq {
template <class T> class TypeInfo;
}

// Sets the screen orientation chosen for a scene when its object is created, and again whenever
// SetSceneOrientation is called. Landscape is always landscape-left.
class SceneOrientation : public zq::Component
{
public:
    enum class Orientation : std::int32_t
    {
        AUTOROTATION = 0,
        PORTRAIT = 1,
        LANDSCAPE = 2
    };

    Orientation sceneOrientation = Orientation::AUTOROTATION;

    void awake() override;
    void SetSceneOrientation();

    static void describe(zq::TypeInfo<SceneOrientation>& t);
};
