#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace zq {
template <class T> class TypeInfo;
}

// A delayed hand-over to the next scene in build order: once loadingDelay seconds of game time
// have passed, and while no routine of the groups "MetaDataLoad" and "WaitForSeconds" runs and
// activated is set, every frame asks for the next scene until it replaces this one.
class AsyncSceneLoader : public zq::Component
{
public:
    float loadingDelay = 15; // seconds of game time
    // Set in the scene; nothing in the game changes it.
    bool activated = false;

    void start() override;
    void update() override;
    zq::Routine LoadNextSceneAfter(float seconds);

    static void describe(zq::TypeInfo<AsyncSceneLoader>& t);
};
