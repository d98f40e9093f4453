/*
 * Fills one answer card from its authored data and removes the parts that have nothing to show.
 * The cards of a question work together only through the background, which the first card gives to
 * the step above them.
 */
#include "steps/AnswerItem.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

using namespace zq;

// The card must already be below its step, and is to be filled just once. Parts are only ever
// switched off here, so a second filling would not bring them back, and on the first card it would
// find its own moved background under the step and destroy it.
void AnswerItem::FeelAnswer(const Zandor::iQuestTask::AnswerItemData& item)
{
    GameObject& step = require(gameObject().parent(), "the parent of " + gameObject().path());
    GameObject& background = mainBackground.deref();
    // The name is the sign that an earlier card has already handed over its background. The card
    // templates must therefore use the same background name, and no other child of the step may
    // have it.
    if (!step.findChild(background.name())) {
        // Out of the card, so that it stays up whichever card is shown, and even with none.
        background.setParent(&step);
        // Put before its siblings so that it is drawn behind the cards.
        background.setAsFirstSibling();
    } else {
        background.destroy();
    }

    mainTmpText->setText(item.mainText);
    mainTmpTitle->setText(item.titleText);

    if (!item.helpTextUp.empty()) {
        upHelp->setText(item.helpTextUp);
    } else {
        // The label and its backdrop are separate objects, so both are switched off; otherwise an
        // empty backdrop would remain.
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

    // The extra piece goes directly under the card's root, not under additionalCanvas, so it does
    // not vanish when a card has no picture.
    if (item.additionalPref)
        require(scene(), "the scene of " + gameObject().path())
            .instantiate(*item.additionalPref, &gameObject());
}

void AnswerItem::describe(TypeInfo<AnswerItem>& t)
{
    t.doc("One answer card, on the root of a card template; its fields name the parts of the card.");
    t.field("upHelp", &AnswerItem::upHelp)
        .doc("The help text above the card.")
        .field("upBack", &AnswerItem::upBack)
        .doc("The background of the help text above.")
        .field("downHelp", &AnswerItem::downHelp)
        .doc("The help text below the card.")
        .field("downBack", &AnswerItem::downBack)
        .doc("The background of the help text below.")
        .field("mainTmpTitle", &AnswerItem::mainTmpTitle)
        .doc("The card's title label.")
        .field("mainTmpText", &AnswerItem::mainTmpText)
        .doc("The card's main text label.")
        .field("image", &AnswerItem::image)
        .doc("The card's picture.")
        .field("additionalCanvas", &AnswerItem::additionalCanvas)
        .doc("Where the card's optional extra content is placed.")
        .field("mainBackground", &AnswerItem::mainBackground)
        .doc("The card's background.");
}
