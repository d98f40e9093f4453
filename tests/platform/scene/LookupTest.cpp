// Lookup rules: by name, by path, child by name, components in parents and children, the single
// component of a class.

#include "helpers/TestScene.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

class Probe : public Component
{
};
class DerivedProbe : public Probe
{
};
class Marker : public Component
{
};

// /A            Marker
//   X (hidden)  Probe
//   Y           Probe
//     Z         DerivedProbe
// /B (hidden)
//   Y           Probe
// /C
//   Y           Probe
struct LookupScene
{
    TestScene ts;
    GameObject& a = ts.make("A");
    GameObject& ax = ts.make("X", &a, false);
    GameObject& ay = ts.make("Y", &a);
    GameObject& az = ts.make("Z", &ay);
    GameObject& b = ts.make("B", nullptr, false);
    GameObject& by = ts.make("Y", &b);
    GameObject& c = ts.make("C");
    GameObject& cy = ts.make("Y", &c);
    Marker& marker = a.addComponent<Marker>();
    Probe& pax = ax.addComponent<Probe>();
    Probe& pay = ay.addComponent<Probe>();
    DerivedProbe& paz = az.addComponent<DerivedProbe>();
    Probe& pby = by.addComponent<Probe>();
    Probe& pcy = cy.addComponent<Probe>();
};

} // namespace

TEST(LookupTest, FindByNameTakesTheFirstActiveObjectInSceneOrder)
{
    LookupScene s;
    Scene& scene = s.ts.scene();
    EXPECT_EQ(scene.find("Y"), &s.ay);
    EXPECT_EQ(scene.find("X"), nullptr); // hidden
    EXPECT_EQ(scene.find("B"), nullptr);
    EXPECT_EQ(scene.find("Z"), &s.az);
    s.ay.setActive(false);
    EXPECT_EQ(scene.find("Y"), &s.cy); // not the one under the hidden B
    EXPECT_EQ(scene.find("Z"), nullptr);
    EXPECT_EQ(s.pcy.find("Y"), &s.cy);
    // Paths and child names include hidden objects.
    EXPECT_EQ(scene.findPath("/A/X"), &s.ax);
    EXPECT_EQ(scene.findPath("/B/Y"), &s.by);
    EXPECT_EQ(scene.findPath("/A/Y/Z"), &s.az);
    EXPECT_EQ(scene.findPath("/A/Q"), nullptr);
    EXPECT_EQ(s.a.findChild("X"), &s.ax);
    EXPECT_EQ(s.a.findChild("Z"), nullptr); // direct children only
    EXPECT_EQ(s.a.findPath("Y/Z"), &s.az);
    EXPECT_EQ(s.az.path(), "/A/Y/Z");
}

TEST(LookupTest, ComponentsInParentsAndChildren)
{
    LookupScene s;
    // The object itself first, derived classes included, then the nearest parent that has one.
    EXPECT_EQ(s.az.getComponentInParent<Probe>(), &s.paz);
    EXPECT_EQ(s.az.getComponentInParent<Marker>(), &s.marker);
    EXPECT_EQ(s.ay.getComponentInParent<DerivedProbe>(), nullptr);
    EXPECT_EQ(s.paz.getComponentInParent<Marker>(), &s.marker);

    EXPECT_EQ(s.a.getComponentsInChildren<Probe>(), (std::vector<Probe*>{&s.pay, &s.paz}));
    EXPECT_EQ(s.a.getComponentsInChildren<Probe>(true), (std::vector<Probe*>{&s.pax, &s.pay, &s.paz}));
    EXPECT_EQ(s.b.getComponentsInChildren<Probe>(), std::vector<Probe*>{});
    EXPECT_EQ(s.b.getComponentsInChildren<Probe>(true), std::vector<Probe*>{&s.pby});

    // A component waiting to be destroyed is no longer found.
    s.pay.destroy();
    EXPECT_EQ(s.ay.getComponent<Probe>(), nullptr);
    EXPECT_EQ(s.a.getComponentsInChildren<Probe>(), (std::vector<Probe*>{&s.paz}));
}

TEST(LookupTest, FindObjectOfTypeSkipsHiddenObjects)
{
    LookupScene s;
    Scene& scene = s.ts.scene();
    EXPECT_EQ(scene.findObjectOfType<Probe>(), &s.pay);
    EXPECT_EQ(scene.findObjectOfType<DerivedProbe>(), &s.paz);
    EXPECT_EQ(s.marker.findObjectOfType<Probe>(), &s.pay);
    EXPECT_EQ(scene.findObjectsOfType<Probe>(), (std::vector<Probe*>{&s.pay, &s.paz, &s.pcy}));
    EXPECT_EQ(scene.findObjectsOfType<Probe>(true).size(), 5u);
    s.a.setActive(false);
    EXPECT_EQ(scene.findObjectOfType<Probe>(), &s.pcy);
    EXPECT_EQ(scene.findObjectOfType<DerivedProbe>(), nullptr);
    EXPECT_EQ(scene.findObjectOfType<Marker>(), nullptr);
}
