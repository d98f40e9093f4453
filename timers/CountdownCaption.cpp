/*
 * Copies the visibility of the label that countdown points to onto the caption beside this
 * component, and for a step also asks the LeftTimer found in the scene whether its count is still
 * under way.
 */
#include "timers/CountdownCaption.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "timers/LeftTimer.h"

using namespace zq;

void CountdownCaption::lateUpdate()
{
    Text* caption = getComponent<Text>();
    if (!caption)
        return;
    const Text* label = countdown ? countdown->getComponent<Text>() : nullptr;
    bool shown = label && label->isActiveAndEnabled();
    // A curTime of 0 admits the blank first second; later, a blank label is what countSecond
    // leaves when a step runs out, so the caption hides.
    if (shown && stepCountdown) {
        const Zandor::LeftTimer* timer = findObjectOfType<Zandor::LeftTimer>();
        shown = timer && (timer->curTime == 0 || !label->text().empty());
    }
    if (caption->enabled() != shown)
        caption->setEnabled(shown);
}

void CountdownCaption::describe(TypeInfo<CountdownCaption>& t)
{
    t.doc("The caption of a countdown's label: its own label shows while the countdown does (a step's from "
          "its first second, blank label and alarm included, until it is gone or has ended).");
    t.field("countdown", &CountdownCaption::countdown)
        .doc("The countdown's label object.")
        .field("stepCountdown", &CountdownCaption::stepCountdown)
        .doc("True for the step countdown (LeftTimer), false for the whole quest's.");
}
