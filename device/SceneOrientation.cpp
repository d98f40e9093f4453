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
    t.field("sceneOrientation", &SceneOrientation::sceneOrientation)
        .method("SetSceneOrientation", &SceneOrientation::SetSceneOrientation);
}
