#pragma once

#include "platform/scene/Component.h"
#include "platform/core/List.h"

#include <string>

namespace zq {
template <class T> class TypeInfo;
}

namespace Zandor {

// The names of the quest's statistics events, kept as scene data; nothing sends them.
class QuestStaticticsController : public zq::Component
{
public:
    struct StatisticEvent
    {
        std::string eventName;
        std::string eventPixel;

        bool operator==(const StatisticEvent&) const = default;

        static void describe(zq::TypeInfo<StatisticEvent>& t);
    };

    zq::List<StatisticEvent> flowEvents;

    static void describe(zq::TypeInfo<QuestStaticticsController>& t);
};

} // namespace Zandor
