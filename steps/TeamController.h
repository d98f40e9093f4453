#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"

namespace zq {
template <class T> class TypeInfo;
}

// Shows a players' team colour on the image of `team`.
class TeamController : public zq::Component
{
public:
    zq::Ref<zq::GameObject> team;

    // Pure red for true, pure blue for false.
    void SetTeamRed(bool red);

    static void describe(zq::TypeInfo<TeamController>& t);
};
