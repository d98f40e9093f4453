/*
 * Polls the first touch once per update and sorts it when it ends. The start position is stored
 * when the touch begins and compared in a later update, so it has to survive between calls.
 */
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
        // Only the sideways distance counts, and exactly 10 is still a tap: from x 200, ending at
        // 210 raises TouchUp, 211 raises SwipeRight and 185 raises SwipeLeft, however far the
        // finger moved up or down.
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
    t.doc("Turns the first finger's horizontal swipe or tap into one of three events: a touch that ends more "
          "than 10 pixels to the side of where it began is a swipe, anything else a tap.");
    t.field("SwipeLeft", &slideController::SwipeLeft)
        .doc("Raised for a swipe to the left.")
        .field("SwipeRight", &slideController::SwipeRight)
        .doc("Raised for a swipe to the right.")
        .field("TouchUp", &slideController::TouchUp)
        .doc("Raised for a touch that ends without a swipe.");
}
