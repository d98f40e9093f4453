#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace zq {
template <class T> class TypeInfo;
}

// On the answer panel: its paging and select buttons (the group `paging`) show only while the
// current question has answer cards, so that a typed answer, a picture choice or a puzzle shows
// no arrows that have nothing to page; and the panel itself goes once no question step is left
// (an artefact step came next while the panel was up). Runs after the frame's routines, so that
// a panel a step has just shown is put right before it is drawn.
class AnswerPaging : public zq::Component
{
public:
    zq::Ref<zq::GameObject> paging;

    void lateUpdate() override;

    static void describe(zq::TypeInfo<AnswerPaging>& t);
};
