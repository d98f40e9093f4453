#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"

namespace zq {
template <class T> class TypeInfo;
class Image;
} // namespace zq

// Holds the map image of a quest for the scene; it has no behaviour of its own.
class GetQuestMapController : public zq::Component
{
public:
    zq::Ref<zq::Image> mapImage;

    static void describe(zq::TypeInfo<GetQuestMapController>& t);
};
