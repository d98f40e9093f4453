/*
 * Fills the engine with game types, headless services, UI input and tweens before a test's body
 * runs; the AR layer is already there, installed by the initialiser list.
 */
#include "tests/helpers/GameWorld.h"

#include "quest/GameTypes.h"
#include "platform/services/Services.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Input.h"

namespace zq::test {

GameWorld::GameWorld(int fps) : world(fps), ar(installHeadlessAr(world.engine()))
{
    Engine& e = engine();
    registerGameTypes(world.registry());
    installServices(e, Backend::Headless);
    installUi(e);
    installTweens(e);
    Screen::of(e).setSize(1080, 1920);
}

GameObject& GameWorld::ui(const std::string& name, GameObject* parent, bool active)
{
    auto g = std::make_unique<GameObject>(name);
    // Replaced before the object joins the scene, so its parent receives a finished UI object.
    g->replaceTransform(std::make_unique<RectTransform>());
    g->setActive(active);
    return scene().add(std::move(g), parent);
}

} // namespace zq::test
