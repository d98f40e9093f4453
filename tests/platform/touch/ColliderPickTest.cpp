// Which 3D object a press on the screen touches: the nearest collider on the AR camera's ray.

#include "platform/touch/ScreenHit.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/HeadlessAr.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ObjectTracker.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/scene/Collider.h"
#include "platform/ui/Screen.h"
#include "tests/helpers/TestScene.h"
#include "tests/platform/touch/SignObjects.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

TEST(ColliderPick, TheNearestColliderOnTheRayFromTheCamera)
{
    TestScene ts;
    Screen::of(ts.engine()).setSize(1000, 2000);
    HeadlessAr ar = installHeadlessAr(ts.engine());
    auto box = [&](const std::string& name, Vec3 at, GameObject* parent = nullptr) -> GameObject& {
        GameObject& g = ts.make(name, parent);
        g.transform().setLocalPosition(at);
        g.addComponent<Collider>();
        return g;
    };
    GameObject& near = box("Near", {0, 0, 4});
    box("Far", {0, 0, 8});
    GameObject& aside = box("Aside", {2, 0, 6});
    GameObject& off = box("Off", {0, -2, 6});
    off.getComponent<Collider>()->setEnabled(false);
    ts.step();

    EXPECT_EQ(colliderAt(ts.engine(), {500, 1000}), &near); // straight ahead: the nearer of two
    near.setActive(false);
    EXPECT_EQ(colliderAt(ts.engine(), {500, 1000})->name(), "Far");
    // 2 m to the right at 6 m is f * 2 / 6 pixels right of the centre.
    const float f = 1000 / std::tan(30 * kDeg2Rad);
    EXPECT_EQ(colliderAt(ts.engine(), {500 + f / 3, 1000}), &aside);
    EXPECT_EQ(colliderAt(ts.engine(), {500, 1000 - f / 3}), nullptr); // a disabled collider
    EXPECT_EQ(colliderAt(ts.engine(), {10, 10}), nullptr);

    // The content of a sign is where the sign is held up, and only while it is tracked.
    GameObject& sign = makeSign(ar, "sign_a");
    GameObject& content = box("Content", {0, 0, 0}, &sign);
    content.transform().setLocalScale({0.05f, 0.05f, 0.05f});
    ts.engine().scene().findPath("/Far")->setActive(false);
    ts.step();
    EXPECT_EQ(colliderAt(ts.engine(), {500, 1000}), nullptr);
    ar.recogniser.showSign("sign_a");
    ts.step();
    EXPECT_EQ(colliderAt(ts.engine(), {500, 1000}), &content);
    EXPECT_EQ(colliderAt(ts.engine(), {500 + 200, 1000}), nullptr); // beyond its 5 cm
}

} // namespace
} // namespace zq::test
