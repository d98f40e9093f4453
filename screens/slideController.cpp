#include "screens/slideController.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Input.h"

#include <cmath>

using namespace zq;

void slideController::update()
{
    Input& input = Input::of(engine());
    if (input.touchCount() == 0)
        return;
    const Touch& touch = input.touch(0);
    if (touch.phase == TouchPhase::Began)
        startPos = touch.position;
    if (touch.phase == TouchPhase::Ended) {
        float dx = touch.position.x - startPos.x;
        if (std::fabs(dx) > 10) {
            if (dx > 0)
                SwipeRight.invoke();
            else
                SwipeLeft.invoke();
        } else {
            TouchUp.invoke();
        }
    }
}

void slideController::describe(TypeInfo<slideController>& t)
{
    t.field("SwipeLeft", &slideController::SwipeLeft)
        .field("SwipeRight", &slideController::SwipeRight)
        .field("TouchUp", &slideController::TouchUp);
}
