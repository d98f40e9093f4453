/*
 * Turns the scene's chosen orientation into a request to the application. The request is made on
 * awake and at each call of SetSceneOrientation, which is also registered by name; changing the
 * field alone has no effect until that method runs again.
 */
#include "device/SceneOrientation.h"

#include "platform/scene/Registry.h"
#include "platform/services/Application.h"

using namespace zq;

void SceneOrientation::awake()
{
    SetSceneOrientation();
}

void SceneOrientation::SetSceneOrientation()
{
    Application& app = Application::of(engine());
    // The enumeration has a fixed 32-bit base, so the field can hold a value such as 3, which
    // reaches default.
    switch (sceneOrientation) {
    case Orientation::AUTOROTATION:
        app.setOrientation(ScreenOrientation::AutoRotation);
        break;
    case Orientation::PORTRAIT:
        app.setOrientation(ScreenOrientation::Portrait);
        break;
    case Orientation::LANDSCAPE:
        app.setOrientation(ScreenOrientation::LandscapeLeft);
        break;
    default:
        break; // a value outside the enumeration leaves the screen as it is
    }
}

void SceneOrientation::describe(TypeInfo<SceneOrientation>& t)
{
    t.doc("Sets the screen orientation chosen for a scene when its object is created, and again whenever "
          "SetSceneOrientation is called.");
    t.field("sceneOrientation", &SceneOrientation::sceneOrientation)
        .doc("The orientation of this scene.")
        .method("SetSceneOrientation", &SceneOrientation::SetSceneOrientation);
}
