#pragma once

#include "platform/scene/Component.h"

namespace zq {
template <class T> class TypeInfo;
}

// Holds the screen in portrait while its object is enabled; with autoOndisable, turns automatic
// rotation on when the object is disabled.
class OrientationHandler : public zq::Component
{
public:
    bool autoOndisable = false;

    void onEnable() override;
    void onDisable() override;

    static void describe(zq::TypeInfo<OrientationHandler>& t);
};
