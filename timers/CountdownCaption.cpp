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
    if (shown && stepCountdown) {
        const Zandor::LeftTimer* timer = findObjectOfType<Zandor::LeftTimer>();
        shown = timer && (timer->curTime == 0 || !label->text().empty());
    }
    if (caption->enabled() != shown)
        caption->setEnabled(shown);
}

void CountdownCaption::describe(TypeInfo<CountdownCaption>& t)
{
    t.field("countdown", &CountdownCaption::countdown).field("stepCountdown", &CountdownCaption::stepCountdown);
}
