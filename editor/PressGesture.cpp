#include "editor/PressGesture.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"

using namespace zq;

void PressGesture::update()
{
    if (!down)
        return;
    downTime += static_cast<float>(engine().deltaTime());
    if (downTime < holdTime)
        return;
    Reset();
    onLongPressDue();
}

void PressGesture::describe(TypeInfo<PressGesture>& t) { t.field("holdTime", &PressGesture::holdTime); }
