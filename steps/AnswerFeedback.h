#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace zq {
template <class T> class TypeInfo;
}

// Tells the player how an answer went: the question's own reaction text ("Верно!", or what the
// wrong way costs), in the colour of a right or a wrong answer, on `label` over `backdrop` for a
// few seconds of real time while the next step comes up. The answer controller hands it the
// reaction when it branches; a scene without one shows none. Its own object stays shown (so that
// it can be found); the label and the backdrop show only with a reaction.
class AnswerFeedback : public zq::Component
{
public:
    float seconds = 3; // how long a reaction stays
    zq::Ref<zq::GameObject> label;    // with a text label
    zq::Ref<zq::GameObject> backdrop; // shown behind the text while it shows; may be none

    void start() override;
    void update() override;
    void Show(const std::string& reaction, bool right);

    static void describe(zq::TypeInfo<AnswerFeedback>& t);

private:
    void setShown(bool on);
    double shownUntil_ = -1;
};
