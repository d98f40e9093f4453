#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"

namespace zq {
template <class T> class TypeInfo;
}

namespace Zandor {

// Holds the scan and finish panels for the scene; its one operation does nothing.
class ScanController : public zq::Component
{
public:
    zq::Ref<zq::GameObject> scanPanel;
    zq::Ref<zq::GameObject> finishPanel;

    void ScanSuccess() {}

    static void describe(zq::TypeInfo<ScanController>& t);
};

} // namespace Zandor
