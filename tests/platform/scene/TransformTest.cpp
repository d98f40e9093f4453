// Transforms: world and local poses through parents, re-parenting, Euler angles, rotateAround.

#include "helpers/TestScene.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

// The tolerance is absolute and applies to each axis separately, so a failure names the axis that
// is off. Checks on angles in degrees or on accumulated turns pass a looser 1e-3.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Same rotation (q and -q are one rotation).
void expectSameRotation(Quat a, Quat b, float degrees = 0.05f) { EXPECT_LT(Quat::angle(a, b), degrees); }

} // namespace

TEST(TransformTest, WorldPoseComposesThroughParents)
{
    TestScene ts;
    GameObject& p = ts.make("P");
    GameObject& c = ts.make("C", &p);
    Transform& pt = p.transform();
    Transform& ct = c.transform();
    pt.setLocalPosition({10, 0, 0});
    pt.setLocalEulerAngles({0, 90, 0}); // +x turns to -z
    pt.setLocalScale({2, 2, 2});
    ct.setLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2)
    // and moves by (10, 0, 0).
    expectNear(ct.position(), {10, 0, -2});
    expectNear(ct.lossyScale(), {2, 2, 2});
    expectSameRotation(ct.rotation(), Quat::euler(0, 90, 0));
    // The same turn takes +z to +x, so (0, 0, 1) becomes (2, 0, 0) before the parent's position is
    // added.
    expectNear(pt.transformPoint({0, 0, 1}), {12, 0, 0});
    expectNear(pt.inverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // Setting the world pose writes the local one relative to the parent.
    ct.setPosition({10, 4, 0});
    // The offset from the parent is (0, 4, 0); the turn about y leaves it alone and the parent's
    // scale halves it.
    expectNear(ct.localPosition(), {0, 2, 0});
    ct.setRotation(Quat::identity());
    expectSameRotation(ct.localRotation(), Quat::euler(0, -90, 0));
    expectSameRotation(ct.rotation(), Quat::identity());
}

TEST(TransformTest, ReparentingKeepsOrResetsTheWorldPose)
{
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "world pose stays" : "local pose stays");
        TestScene ts;
        GameObject& p = ts.make("P");
        GameObject& q = ts.make("Q");
        GameObject& c = ts.make("C", &p);
        p.transform().setLocalPosition({5, 0, 0});
        q.transform().setLocalPosition({0, 3, 0});
        q.transform().setLocalEulerAngles({0, 0, 90});
        q.transform().setLocalScale({2, 1, 1});
        c.transform().setLocalPosition({1, 1, 0});
        Vec3 worldBefore = c.transform().position();
        Quat rotBefore = c.transform().rotation();
        Vec3 localBefore = c.transform().localPosition();

        c.transform().setParent(&q.transform(), stays);
        EXPECT_EQ(c.parent(), &q);
        EXPECT_EQ(q.findChild("C"), &c);
        EXPECT_EQ(p.childCount(), 0);
        if (stays) {
            // World (6, 1, 0) less Q's position is (6, -2, 0); turned back by 90 about z it is
            // (-2, -6, 0), and dividing by Q's scale gives the local position (-1, -6, 0).
            expectNear(c.transform().position(), worldBefore);
            expectSameRotation(c.transform().rotation(), rotBefore);
            expectNear(c.transform().lossyScale(), {1, 1, 1});
        } else {
            expectNear(c.transform().localPosition(), localBefore);
            expectNear(c.transform().localScale(), {1, 1, 1});
            // Here (1, 1, 0) scales to (2, 1, 0), turns to (-1, 2, 0) and moves to (-1, 5, 0), so
            // C leaves its old world position.
            expectNear(c.transform().position(), q.transform().transformPoint(localBefore));
        }
        // Back to the root.
        Vec3 w = c.transform().position();
        c.setParent(nullptr, true);
        EXPECT_EQ(c.parent(), nullptr);
        expectNear(c.transform().position(), w);
        // An object that becomes a root goes behind the existing ones, here P and Q.
        EXPECT_EQ(ts.scene().roots().back().get(), &c);
    }
}

TEST(TransformTest, ReparentingRules)
{
    TestScene ts;
    GameObject& a = ts.make("A");
    GameObject& b = ts.make("B", &a);
    auto& rec = b.addComponent<HookRecorder>();
    // B is already below A, so this would close a loop in the parent chain.
    EXPECT_THROW(a.setParent(&b), std::invalid_argument);
    EXPECT_THROW(a.setParent(&a), std::invalid_argument);
    // Moving under a hidden parent hides the object: its hooks follow.
    GameObject& hidden = ts.make("H", nullptr, false);
    b.setParent(&hidden);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(ts.trace().count("B", "onDisable"), 1);
    b.setParent(&a);
    EXPECT_TRUE(b.activeInHierarchy());
    // The first onEnable came when the recorder was added to the active B. No frame is stepped in
    // this test, so the hooks run inside the calls themselves.
    EXPECT_EQ(ts.trace().count("B", "onEnable"), 2);
    // Sibling order is scene order.
    GameObject& c = ts.make("C", &a);
    c.setAsFirstSibling();
    EXPECT_EQ(&a.child(0), &c);
    EXPECT_EQ(b.siblingIndex(), 1);
    EXPECT_THROW(a.child(2), IndexOutOfRange);
    (void)rec;
}

TEST(TransformTest, EulerAnglesRoundTrip)
{
    const Vec3 angles[] = {
        {0, 0, 0},     {30, 0, 0},   {0, 45, 0},    {0, 0, 60},     {10, 20, 30},  {-30, 200, 10},
        {80, 10, 170}, {89.9f, 30, 20}, {90, 45, 0}, {-90, 10, 0},  {270, 0, 30},  {120, 60, 300},
        {179, 359, 1}, {45, 45, 45},  {0, 180, 0},   {-45, -45, -45}, {360, 720, -360},
    };
    for (Vec3 e : angles) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        Quat q = Quat::euler(e);
        Vec3 back = q.eulerAngles();
        // The range is half open: -30 has to come back as 330, and a tiny negative angle must not
        // round up to 360 when a full turn is added.
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // Rotations are compared, not angles, because several triples give one rotation: (120, 60,
        // 300) equals (60, 240, 120), and at x = 90 or -90 the y and z turns share an axis.
        expectSameRotation(Quat::euler(back), q);
    }
    // Plain single-axis angles come back as they were.
    expectNear(Quat::euler(30, 0, 0).eulerAngles(), {30, 0, 0}, 1e-3f);
    expectNear(Quat::euler(0, 0, 300).eulerAngles(), {0, 0, 300}, 1e-3f);
    expectNear(Quat::euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-3f);
    // z first, then x, then y: a vector on x turned 90 about z lands on y, then x tips it to z.
    expectNear(Quat::euler(90, 0, 90) * Vec3{1, 0, 0}, {0, 0, 1});
}

TEST(TransformTest, RotateAroundAPoint)
{
    TestScene ts;
    GameObject& p = ts.make("P");
    GameObject& g = ts.make("G", &p);
    p.transform().setLocalPosition({0, 0, 5});
    g.transform().setPosition({2, 0, 0});
    g.transform().rotateAround({1, 0, 0}, {0, 1, 0}, 90);
    // Pivot and axis are in world space, whatever the parent's offset: the arm from the pivot, (1,
    // 0, 0), turns to (0, 0, -1).
    expectNear(g.transform().position(), {1, 0, -1});
    expectSameRotation(g.transform().rotation(), Quat::euler(0, 90, 0));
    // A full turn in steps comes back.
    for (int i = 0; i < 3; ++i)
        g.transform().rotateAround({1, 0, 0}, {0, 1, 0}, 90);
    expectNear(g.transform().position(), {2, 0, 0}, 1e-3f);
    expectSameRotation(g.transform().rotation(), Quat::identity());
    // A zero axis does nothing.
    g.transform().rotateAround({0, 0, 0}, {0, 0, 0}, 45);
    // A zero axis has no direction, and normalising it would give NaN, which EXPECT_NEAR rejects.
    // A real turn of 45 about the origin would also show here.
    expectNear(g.transform().position(), {2, 0, 0}, 1e-3f);
}
