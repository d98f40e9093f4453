#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/scene/TemplateRef.h"

namespace zq {
template <class T> class TypeInfo;
}

namespace Zandor {

class iQuest;

// Starts the first step at scene start, without the introduction, through the LoadIT on the same
// scene object. Only questsPrefs is used.
class QuestManager : public zq::Component
{
public:
    zq::Ref<iQuest> currentActiveQuest;
    zq::List<zq::TemplateRef<zq::GameObject>> questsPrefs; // step templates; the first is the first step
    zq::List<zq::Ref<zq::GameObject>> targets;

    void start() override;

    static void describe(zq::TypeInfo<QuestManager>& t);
};

} // namespace Zandor
