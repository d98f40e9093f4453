// Instantiating a live object tree: fields copied through the registry, references into the copied
// tree remapped, references outside kept, hooks on the copy.

#include "helpers/TestScene.h"

#include "platform/core/List.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

// Carries one field of each kind the copy has to handle: references to an object, to a component
// by base and by own type, a list of references, and plain values.
class Linker : public HookRecorder
{
public:
    Ref<GameObject> target;
    Ref<Component> targetComponent;
    Ref<Linker> peer;
    Ref<GameObject> outside;
    List<Ref<GameObject>> many;
    int number = 0;
    std::string label;
    Ref<GameObject> unregistered; // not described: a copy leaves it unset

    // Only fields named here take part in a copy, so a new field must be added here as well or the
    // clone keeps its default value.
    static void describe(TypeInfo<Linker>& t)
    {
        t.field("target", &Linker::target)
            .field("targetComponent", &Linker::targetComponent)
            .field("peer", &Linker::peer)
            .field("outside", &Linker::outside)
            .field("many", &Linker::many)
            .field("number", &Linker::number)
            .field("label", &Linker::label);
    }
};

// /Tpl      Linker a
//   Child   Linker c (disabled)
//   Hidden  (inactive) Linker h
// /Outside
struct CloneScene
{
    TestScene ts;
    GameObject& outsideObj;
    GameObject& tpl;
    GameObject& child;
    GameObject& hidden;
    Linker& a;
    Linker& c;
    Linker& h;

    // Members are initialised in declaration order, so the Linker type is registered before any
    // object carries one, and Tpl exists before its children.
    CloneScene()
        : outsideObj(ts.use<Linker, HookRecorder>("Linker").make("Outside")), tpl(ts.make("Tpl")),
          child(ts.make("Child", &tpl)), hidden(ts.make("Hidden", &tpl, false)), a(tpl.addComponent<Linker>()),
          c(child.addComponent<Linker>()), h(hidden.addComponent<Linker>())
    {
        // The references run both ways, from root to child and from child to root, so whichever
        // object is copied first, some reference points at one whose copy is not there yet.
        a.target = child;
        a.targetComponent = Ref<Component>(c);
        a.peer = c;
        a.outside = outsideObj;
        a.many = List<Ref<GameObject>>{Ref<GameObject>(tpl), Ref<GameObject>(hidden), Ref<GameObject>(outsideObj)};
        a.number = 7;
        a.label = "seven";
        a.unregistered = child;
        c.target = tpl;
        // A transform comes with its object rather than from addComponent, and references to it
        // must be remapped too.
        c.targetComponent = Ref<Component>(tpl.transform());
        c.peer = a;
        c.setEnabled(false);
        h.target = child;
        tpl.transform().setLocalPosition({1, 2, 3});
        child.transform().setLocalEulerAngles({0, 90, 0});
        // The original runs one frame first, so that its start hook is already behind it when a
        // test makes the copy.
        ts.step(1);
    }
};

} // namespace

TEST(CloneTest, ReferencesInsideTheCopyAreRemappedAndOutsideOnesKept)
{
    CloneScene s;
    GameObject& copy = s.ts.scene().instantiate(s.tpl);
    // Only the root of the copy has its name extended; the children keep theirs.
    EXPECT_EQ(copy.name(), "Tpl(Clone)");
    ASSERT_EQ(copy.childCount(), 2);
    GameObject& cChild = copy.child(0);
    GameObject& cHidden = copy.child(1);
    EXPECT_EQ(cChild.name(), "Child");
    EXPECT_FALSE(cHidden.activeSelf());
    auto* ca = copy.getComponent<Linker>();
    auto* cc = cChild.getComponent<Linker>();
    auto* ch = cHidden.getComponent<Linker>();
    ASSERT_TRUE(ca && cc && ch);
    EXPECT_NE(ca, &s.a);

    EXPECT_EQ(ca->target.get(), &cChild);
    EXPECT_EQ(ca->targetComponent.get(), cc);
    EXPECT_EQ(ca->peer.get(), cc);
    EXPECT_EQ(ca->outside.get(), &s.outsideObj);
    // The list mixes both rules: its first two entries, Tpl and Hidden, become their copies, while
    // the third stays the outside object, in the same order.
    EXPECT_EQ(ca->many.vec(),
              (std::vector<Ref<GameObject>>{Ref<GameObject>(copy), Ref<GameObject>(cHidden), Ref<GameObject>(s.outsideObj)}));
    EXPECT_EQ(ca->number, 7);
    EXPECT_EQ(ca->label, "seven");
    EXPECT_FALSE(ca->unregistered);
    EXPECT_EQ(cc->target.get(), &copy);
    EXPECT_EQ(cc->targetComponent.get(), &copy.transform());
    EXPECT_EQ(cc->peer.get(), ca);
    EXPECT_FALSE(cc->enabled());
    EXPECT_EQ(ch->target.get(), &cChild);

    // The pose is copied; the original keeps its own references.
    EXPECT_EQ(copy.transform().localPosition(), (Vec3{1, 2, 3}));
    // Compared by the angle between rotations, since a turn stored as a quaternion need not come
    // back as exactly the same numbers.
    EXPECT_LT(Quat::angle(cChild.transform().localRotation(), Quat::euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(s.a.target.get(), &s.child);
    EXPECT_EQ(s.c.peer.get(), &s.a);
}

TEST(CloneTest, TheCopyGetsItsOwnHooks)
{
    CloneScene s;
    // The mark leaves out the original's own hooks. Parent has no recorder, so making it adds
    // nothing to the trace.
    size_t mark = s.ts.trace().size();
    GameObject& parent = s.ts.make("Parent");
    GameObject& copy = s.ts.scene().instantiate(s.tpl, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_EQ(copy.path(), "/Parent/Tpl(Clone)");
    // Awake for the disabled component too; nothing for the hidden child.
    EXPECT_EQ(s.ts.trace().textsFrom(mark), (std::vector<std::string>{"Tpl(Clone).awake", "Tpl(Clone).onEnable",
                                                                      "Child.awake"}));
    // Start is not part of instantiating: it comes with the next frame, and the copy gets it once
    // although its original has already started.
    s.ts.step(1);
    EXPECT_EQ(s.ts.trace().count("Tpl(Clone)", "start"), 1);
    EXPECT_EQ(s.ts.trace().count("Tpl", "start"), 1); // the original started once, in the first frame
    // Destroying the copy leaves the original.
    Ref<Linker> orig(s.a);
    copy.destroy();
    s.ts.step(1);
    EXPECT_TRUE(orig);
    EXPECT_EQ(s.ts.trace().count("Tpl(Clone)", "onDestroy"), 1);
    EXPECT_EQ(s.ts.trace().count("Tpl", "onDestroy"), 0);
}

// Destruction is put off to the end of the frame, so Hidden and c still exist when the copy is
// made, and the copy has to leave them out by their pending state.
TEST(CloneTest, ObjectsAndComponentsBeingDestroyedAreNotCopied)
{
    CloneScene s;
    s.hidden.destroy();
    s.c.destroy();
    GameObject& copy = s.ts.scene().instantiate(s.tpl);
    ASSERT_EQ(copy.childCount(), 1);
    // Only the component was destroyed, not its object, so Child is copied but comes without a
    // Linker.
    EXPECT_EQ(copy.child(0).getComponent<Linker>(), nullptr);
    // A reference to a component left out of the copy keeps pointing at the original, which goes
    // at the end of the frame.
    auto* ca = copy.getComponent<Linker>();
    EXPECT_EQ(ca->peer.get(), &s.c);
    // This frame's end removes Hidden and c, so s.hidden and s.c must not be used after it; the
    // copy's peer can still be asked because a Ref turns empty when its target goes.
    s.ts.step(1);
    EXPECT_FALSE(ca->peer);
    EXPECT_TRUE(s.ts.errorLines().empty());
}

namespace {

// Notes where its object stands in the world when it wakes.
class PoseAtAwake : public Component
{
public:
    Vec3 position;
    Quat rotation;
    void awake() override
    {
        // Stored during awake, because a pose read after instantiate has returned could not show
        // whether it was set before or after the hook ran.
        position = transform().position();
        rotation = transform().rotation();
    }
};

} // namespace

TEST(Clone, AnInstanceCanBePlacedInTheWorldBeforeItWakes)
{
    TestScene ts;
    ts.use<PoseAtAwake>("PoseAtAwake");
    GameObject original("Tile");
    original.transform().setLocalPosition({5, 5, 5});
    original.addComponent<PoseAtAwake>();
    GameObject& parent = ts.make("Board");
    parent.transform().setLocalPosition({1, 2, 3});
    parent.transform().setLocalEulerAngles({0, 90, 0});

    const Quat turned = Quat::euler(90, -180, 0);
    // Under the parent, world and local pose differ: Board stands at (1, 2, 3) and is turned, so
    // the world point (4, 0, -1) lies (3, -2, -4) away from it before its turn is undone. At the
    // root the two are the same.
    for (GameObject* under : {static_cast<GameObject*>(nullptr), &parent}) {
        SCOPED_TRACE(under ? "under a parent" : "at the root");
        GameObject& copy = ts.scene().instantiate(original, Vec3(4, 0, -1), turned, under);
        EXPECT_EQ(copy.parent(), under);
        const PoseAtAwake& seen = *copy.getComponent<PoseAtAwake>();
        // The original's own position of (5, 5, 5) must not show here, and neither must an offset
        // added by the parent: the given pose is meant in world space.
        EXPECT_LT((seen.position - Vec3(4, 0, -1)).length(), 1e-5f);
        EXPECT_LT(Quat::angle(seen.rotation, turned), 0.01f);
        EXPECT_LT((copy.transform().position() - Vec3(4, 0, -1)).length(), 1e-5f);
    }
}
