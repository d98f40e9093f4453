#pragma once

// A bare game world for the tests of components that need no quest flow: an engine on a fixed
// clock with every game type registered, the headless services, the AR layer, UI input and tweens,
// on a 1080 by 1920 screen. Nothing runs until the test steps a frame.

#include "platform/ar/HeadlessAr.h"
#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::test {

class GameWorld : public ::testing::Test
{
protected:
    explicit GameWorld(int fps = 30);

    Engine& engine() { return world.engine(); }
    Scene& scene() { return world.scene(); }
    void step(int frames = 1) { world.step(frames); }
    void runFor(double seconds) { engine().runFor(seconds); }

    GameObject& make(const std::string& name, GameObject* parent = nullptr, bool active = true)
    {
        return world.make(name, parent, active);
    }
    // An object with a RectTransform, as UI objects have.
    GameObject& ui(const std::string& name, GameObject* parent = nullptr, bool active = true);

    TestScene world;
    HeadlessAr ar;
};

} // namespace zq::test
