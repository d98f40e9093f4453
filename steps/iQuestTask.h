#pragma once

#include "platform/scene/GameObject.h"
#include "platform/core/List.h"
#include "platform/media/ParticleSystem.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/assets/Sprite.h"
#include "platform/scene/TemplateRef.h"
#include "quest/QuestParts.h"
#include "quest/iQuest.h"
#include "steps/SharedList.h"

#include <memory>
#include <string>

namespace zq {
template <class T> class TypeInfo;
}

namespace Zandor {

class GameflowController;
class LeftTimer;

// The question step. At start it shows the sign to look for; the first found greets the player
// with the effect, asks the question once and creates the answer cards below the step, which the
// answer controller then pages and judges.
class iQuestTask : public iQuest, public QuestQuestion
{
public:
    // One authored answer card.
    struct AnswerItemData
    {
        zq::TemplateRef<zq::GameObject> basePref; // card template; its root carries an AnswerItem
        std::string mainText;
        std::string titleText;
        std::string helpTextUp;                          // empty: none
        std::string helpTextDown;                        // empty: none
        std::shared_ptr<const zq::Sprite> answerPicture; // none: the card has no picture
        zq::TemplateRef<zq::GameObject> additionalPref;  // optional extra content inside the card

        bool operator==(const AnswerItemData&) const = default;

        static void describe(zq::TypeInfo<AnswerItemData>& t);
    };

    std::string Question;
    // The cards of this instance; card i belongs to AnswerList[i]. Shared with the answer controller.
    SharedList<zq::Ref<zq::GameObject>> Answers;
    // Card order; answer 0 is the lead card, shown first and never selectable.
    zq::List<AnswerItemData> AnswerList;
    int timer = 0; // minutes; 0 or less: no time limit
    int rightAnswerIndex = 0;
    zq::TemplateRef<iQuest> rightWayQuest;
    std::string RightReaction; // settable in the scene; nothing uses it
    zq::TemplateRef<iQuest> wrongWayQuest;
    std::string WrongReaction; // settable in the scene; nothing uses it
    zq::Ref<zq::ParticleSystem> pSystem;
    zq::Ref<LeftTimer> leftTimer;
    bool founded = false;   // the effect has played in this instance
    bool firstScan = false; // the question has been shown in this instance

    void start() override;
    void update() override;
    void TrackFound() override;
    void TrackLost() override;

    zq::Routine ScanAndAsk();

    static void describe(zq::TypeInfo<iQuestTask>& t);

private:
    // The flow controller beside the single answer controller: its answer panel is the one shown.
    GameflowController& answersFlow() const;
};

} // namespace Zandor
