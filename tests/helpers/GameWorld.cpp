/*
 * Builds a bare engine and scene with the game's types, and gives the AR layer the same host's
 * headless services.
 */
#include "tests/helpers/GameWorld.h"

#include "platform/ar/ArSession.h"
#include "platform/ar/CameraDevice.h"
#include "platform/ui/RectTransform.h"
#include "game/GameTypes.h"

namespace zq::test {

namespace {

HostDef gameHost(int fps)
{
    HostDef def;
    def.fps = fps;
    def.registerTypes = registerGameTypes;
    return def;
}

} // namespace

// The header declares world before ar, so the host exists when ar takes its references.
GameWorld::GameWorld(int fps)
    : world(gameHost(fps)),
      ar{engine().service<CameraDevice>(), *world.host().headlessCamera(), *world.host().scriptedRecogniser(),
         engine().service<ArSession>()}
{
}

GameObject& GameWorld::ui(const std::string& name, GameObject* parent, bool active)
{
    auto g = std::make_unique<GameObject>(name);
    g->replaceTransform(std::make_unique<RectTransform>());
    g->setActive(active);
    return scene().add(std::move(g), parent);
}

} // namespace zq::test
