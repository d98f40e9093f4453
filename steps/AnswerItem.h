#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "steps/iQuestTask.h"

namespace zq {
class Image;
class RichText;
template <class T> class TypeInfo;
} // namespace zq

// One answer card, on the root of a card template; its fields name the parts of the card. The
// question step creates the card below itself, hidden, and fills it through FeelAnswer.
class AnswerItem : public zq::Component
{
public:
    zq::Ref<zq::RichText> upHelp;
    zq::Ref<zq::GameObject> upBack; // backdrop of the upper help text
    zq::Ref<zq::RichText> downHelp;
    zq::Ref<zq::GameObject> downBack; // backdrop of the lower help text
    zq::Ref<zq::RichText> mainTmpTitle;
    zq::Ref<zq::RichText> mainTmpText;
    zq::Ref<zq::Image> image;
    zq::Ref<zq::GameObject> additionalCanvas; // the area that holds the picture
    zq::Ref<zq::GameObject> mainBackground;   // a child of the card until the card is filled

    // Fills the card from one authored answer. All cards of a question share one background: the
    // first card moves its own to the step, drawn behind the cards; later ones drop theirs.
    void FeelAnswer(const Zandor::iQuestTask::AnswerItemData& item);

    static void describe(zq::TypeInfo<AnswerItem>& t);
};
