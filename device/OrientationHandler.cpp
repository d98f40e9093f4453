/*
 * Requests portrait from the application on enable and, if autoOndisable is set, automatic
 * rotation on disable. The orientation in force beforehand is not saved, so disabling never
 * restores it; with the flag off, disabling makes no request.
 */
#include "device/OrientationHandler.h"

#include "platform/scene/Registry.h"
#include "platform/services/Application.h"

using namespace zq;

void OrientationHandler::onEnable()
{
    Application::of(engine()).setOrientation(ScreenOrientation::Portrait);
}

void OrientationHandler::onDisable()
{
    if (autoOndisable)
        Application::of(engine()).setOrientation(ScreenOrientation::AutoRotation);
}

void OrientationHandler::describe(TypeInfo<OrientationHandler>& t)
{
    t.doc("Holds the screen in portrait while its object is enabled; with autoOndisable, turns automatic "
          "rotation on when the object is disabled.");
    t.field("autoOndisable", &OrientationHandler::autoOndisable)
        .doc("Whether disabling the object switches to automatic rotation.");
}
