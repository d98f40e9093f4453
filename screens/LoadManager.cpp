#include "screens/LoadManager.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>

using namespace zq;

float LoadManager::barValue(float progress)
{
    return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

std::string LoadManager::percentText(float barValue)
{
    // Seven significant digits, trailing zeros dropped, scientific form only for tiny values:
    // the general format of a single-precision number. printf's %G switches to E notation at the
    // same exponents; the "C" locale gives the point.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(barValue * 100.0f));
    return std::string(buf) + "%";
}

void LoadManager::start()
{
    startRoutine(LoadSceneAsync(1), "LoadSceneAsync");
}

Routine LoadManager::LoadSceneAsync(int levelName)
{
    loadingPanel->setActive(true);
    auto op = SceneManager::of(engine()).loadSceneAsync(levelName);
    // The new scene replaces this one, and with it this routine, once the load is done.
    while (!op->isDone()) {
        float p = barValue(op->progress());
        loadingBar->setValue(p);
        loadingText->setText(percentText(p));
        co_await nextFrame();
    }
}

void LoadManager::describe(TypeInfo<LoadManager>& t)
{
    t.doc("The loading screen: loads the scene with build index 1 in the background and shows how far it got "
          "on a bar and as a percentage.");
    t.field("loadingPanel", &LoadManager::loadingPanel)
        .doc("The loading panel, shown when loading begins.")
        .field("loadingBar", &LoadManager::loadingBar)
        .doc("Shows the progress.")
        .field("loadingText", &LoadManager::loadingText)
        .doc("Shows the progress in percent.");
}
