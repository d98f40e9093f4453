#include "steps/AnswerItem.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

using namespace zq;

void AnswerItem::FeelAnswer(const Zandor::iQuestTask::AnswerItemData& item)
{
    GameObject& step = require(gameObject().parent(), "the parent of " + gameObject().path());
    GameObject& background = mainBackground.deref();
    if (!step.findChild(background.name())) {
        // Out of the card, so that it stays up whichever card is shown, and even with none.
        background.setParent(&step);
        background.setAsFirstSibling();
    } else {
        background.destroy();
    }

    mainTmpText->setText(item.mainText);
    mainTmpTitle->setText(item.titleText);

    if (!item.helpTextUp.empty()) {
        upHelp->setText(item.helpTextUp);
    } else {
        upHelp->gameObject().setActive(false);
        upBack->setActive(false);
    }
    if (!item.helpTextDown.empty()) {
        downHelp->setText(item.helpTextDown);
    } else {
        downHelp->gameObject().setActive(false);
        downBack->setActive(false);
    }

    if (item.answerPicture)
        image->setSprite(item.answerPicture);
    else
        additionalCanvas->setActive(false);

    if (item.additionalPref)
        require(scene(), "the scene of " + gameObject().path())
            .instantiate(*item.additionalPref, &gameObject());
}

void AnswerItem::describe(TypeInfo<AnswerItem>& t)
{
    t.field("upHelp", &AnswerItem::upHelp)
        .field("upBack", &AnswerItem::upBack)
        .field("downHelp", &AnswerItem::downHelp)
        .field("downBack", &AnswerItem::downBack)
        .field("mainTmpTitle", &AnswerItem::mainTmpTitle)
        .field("mainTmpText", &AnswerItem::mainTmpText)
        .field("image", &AnswerItem::image)
        .field("additionalCanvas", &AnswerItem::additionalCanvas)
        .field("mainBackground", &AnswerItem::mainBackground);
}
