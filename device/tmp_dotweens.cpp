/*
 * Hands the tween engine one scale punch and keeps no state.
 */
#include "device/tmp_dotweens.h"

#include "platform/tween/TweenEngine.h"

using namespace zq;

void tmp_dotweens::start()
{
    TweenEngine::of(engine()).punchScale(transform(), Vec3{1, 1, 1}, 1.0f, 0, 1);
}
