#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"

namespace zq {
template <class T> class TypeInfo;
}

// On the map's frame: enlarges, reduces and drags the map picture inside the frame.
class mapZoomMove : public zq::Component
{
public:
    zq::Ref<zq::GameObject> map; // has a rectangle

    void ZoomIn();
    void ZoomOut();
    void BeginDrug();
    void OnDrug();

    static void describe(zq::TypeInfo<mapZoomMove>& t);

private:
    float offsetX = 0;
    float offsetY = 0;
};
