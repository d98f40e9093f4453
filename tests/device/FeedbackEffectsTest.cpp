/*
 * The effects run frame by frame in game time, and the tests poll scale, position, colour or
 * active flags after each step to find when something happens. Random waits and distances are
 * predicted by seeding the engine's generator and drawing the same ranges from a second Random
 * with that seed. This works only while the component draws in the same order as the test. Most
 * time limits allow a few frames of slack, because a change can be seen only at a frame boundary.
 */
#include "device/Loot_Drop_FX.h"
#include "device/Punching.h"
#include "device/doBlink.h"
#include "device/doTweenFloat.h"
#include "device/doTweenPunch.h"
#include "device/doTweenRotate.h"
#include "device/flareControl.h"
#include "device/shaker.h"
#include "device/tmp_dotweens.h"
#include "platform/assets/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/PanelAnimation.h"
#include "tests/helpers/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zq;
using namespace zq::test;

namespace {

class Effects : public GameWorld
{
protected:
    // Steps until that much game time has passed since `since`.
    void runTo(double since, double t)
    {
        // `since` is an absolute engine time and `t` an offset from it; a moment already passed
        // returns at once. The small epsilon keeps rounding in the summed frame times from costing
        // an extra frame when the clock lands a hair short of the target.
        while (engine().time() + 1e-9 < since + t)
            step();
    }
    // The unit for the tolerances below. It does not set the length of a step.
    static constexpr double kFrame = 1.0 / 30;
};

// The loot drop with every object it drives, each a child of the effect's object.
struct LootRig
{
    // Plain pointers to objects made in the test scene; the rig does not delete them.
    Loot_Drop_FX* fx;
    GameObject *start, *base, *object, *end, *loot, *glowGroup, *lootGlow, *rings;
    AudioSource* audio;
    Light* light;
    // The particle systems that LootStop must stop.
    std::vector<ParticleSystem*> stopped;

    // The starting flags are the opposite of what the first frame should leave: the four phase
    // objects begin active so that hiding them shows, and the loot and its glows begin inactive so
    // that revealing them shows.
    explicit LootRig(TestScene& w)
    {
        GameObject& root = w.make("Loot");
        auto child = [&](const char* name, bool active) -> GameObject& {
            return w.make(name, &root, active);
        };
        start = &child("Start", true);
        base = &child("Base", true);
        object = &child("ObjectFX", true);
        end = &child("End", true);
        loot = &child("Artefact", false);
        glowGroup = &child("GroundGlow", false);
        lootGlow = &child("LootGlow", false);
        rings = &child("Rings", false);
        GameObject& sound = child("Sound", true);
        audio = &sound.addComponent<AudioSource>();
        // With play-on-awake off, only the effect can start the sound. Looping keeps it playing
        // when the test looks at 3 s, although 16000 samples at 8000 a second last just 2 s.
        audio->setPlayOnAwake(false);
        audio->setLoop(true);
        audio->setClip(std::make_shared<AudioClip>("loop", 1, 8000, std::vector<std::int16_t>(16000, 0)));
        light = &child("Light", true).addComponent<Light>();
        // A known start for the fade: LootStop takes it from 2 to 0.
        light->setIntensity(2);
        fx = &root.addComponent<Loot_Drop_FX>();
        fx->lootStartFX = Ref<GameObject>(start);
        fx->lootBaseFX = Ref<GameObject>(base);
        fx->lootObjectFX = Ref<GameObject>(object);
        fx->lootEndFX = Ref<GameObject>(end);
        fx->loot_Object = Ref<GameObject>(loot);
        fx->ground_Glow_Group = Ref<GameObject>(glowGroup);
        fx->loot_Glow_Group = Ref<GameObject>(lootGlow);
        fx->loot_Rings_Group = Ref<GameObject>(rings);
        fx->loot_Loop_Audio = Ref<AudioSource>(audio);
        fx->loot_Light = Ref<Light>(light);
        // Pointers to the effect's own fields, so that one loop can make a system for each and
        // assign it. The systems loop, so they do not run out by themselves before LootStop is
        // checked.
        Ref<ParticleSystem>* systems[] = {&fx->ground_Beam, &fx->ground_Rings, &fx->loot_Rings,
                                          &fx->loot_Sparks, &fx->loot_Electricity};
        for (auto* s : systems) {
            ParticleSystem& p = child("Particles", true).addComponent<ParticleSystem>();
            p.setLooping(true);
            *s = Ref<ParticleSystem>(&p);
            stopped.push_back(&p);
        }
    }
    std::vector<bool> phases() const
    {
        return {start->activeSelf(), base->activeSelf(), object->activeSelf(), end->activeSelf()};
    }
};

} // namespace

TEST_F(Effects, LootDropStagesItsEffectsAndStaysInTheLastStage)
{
    LootRig rig(world);
    step();
    // Taken after the first step, since the stage times are counted from the frame in which the
    // drop began.
    const double first = engine().time();
    EXPECT_EQ(rig.phases(), (std::vector<bool>{false, false, false, false})) << "hidden by the start hook";
    EXPECT_TRUE(rig.loot->activeSelf() && rig.glowGroup->activeSelf() && rig.lootGlow->activeSelf() &&
                rig.rings->activeSelf());
    EXPECT_TRUE(rig.fx->active());

    // When each phase object appears, after the first frame.
    double shownAt[3] = {-1, -1, -1};
    // The end object is left out because a drop that is not stopped never shows it; the phases()
    // check after the loop confirms that.
    GameObject* order[3] = {rig.start, rig.base, rig.object};
    while (engine().time() < first + 3) {
        step();
        // Only the first sighting is kept. A phase that never appears stays at -1 and fails the
        // lower bound.
        for (int i = 0; i < 3; ++i)
            if (shownAt[i] < 0 && order[i]->activeSelf())
                shownAt[i] = engine().time() - first;
    }
    // Times from the start of the drop, not single waits: 0.1 s, then 0.2 s more, then 1.0 s more.
    const double expected[3] = {0.1, 0.3, 1.3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(shownAt[i], expected[i] - 1e-6);
        EXPECT_LE(shownAt[i], expected[i] + 2 * kFrame) << "each wait lasts at least one frame";
    }
    EXPECT_TRUE(rig.audio->isPlaying());
    EXPECT_EQ(rig.phases(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(world.errorLines(), std::vector<std::string>{}) << "no failures";
    int plays = 0;
    // Counts log lines that begin with this text. A second drop within the three seconds would
    // start the clip again and add a line.
    for (const std::string& line : world.logLines())
        plays += line.rfind("sound: play 'loop'", 0) == 0;
    EXPECT_EQ(plays, 1) << "one drop";
}

TEST_F(Effects, LootStopEndsTheDropFadesTheLightAndANewDropFollows)
{
    LootRig rig(world);
    step();
    // Two seconds is past the last stage at 1.3 s, so the stop meets a drop with all its phases
    // shown.
    runTo(engine().time(), 2);
    // The routine runs up to its first wait inside this call, which is why the checks below need
    // no step.
    rig.fx->startRoutine("LootStop");
    const double stopped = engine().time();
    EXPECT_TRUE(rig.end->activeSelf());
    EXPECT_FALSE(rig.loot->activeSelf() || rig.glowGroup->activeSelf() || rig.lootGlow->activeSelf() ||
                 rig.rings->activeSelf());
    EXPECT_FALSE(rig.audio->isPlaying());
    for (ParticleSystem* p : rig.stopped)
        EXPECT_FALSE(p->isPlaying());

    runTo(stopped, 0.5);
    // The fade takes one second, so half of it leaves 1.0. One frame changes the intensity by
    // about 0.07, which the tolerance covers.
    EXPECT_NEAR(rig.light->intensity(), 1.0f, 0.1f) << "halfway down from 2 to 0";
    runTo(stopped, 1.2);
    EXPECT_FLOAT_EQ(rig.light->intensity(), 0.0f);

    // Just short of the 2.5 s wait, to show that the effect does not restart early.
    runTo(stopped, 2.45);
    EXPECT_TRUE(rig.fx->active());
    EXPECT_TRUE(rig.end->activeSelf());
    // The frame in which the 2.5 s wait ends hides the phases; the next one starts a new drop.
    while (rig.end->activeSelf())
        step();
    EXPECT_NEAR(engine().time() - stopped, 2.5, 2 * kFrame);
    EXPECT_EQ(rig.phases(), (std::vector<bool>{false, false, false, false}));
    // The effect is inactive for this one frame, between the old drop and the new one. A step too
    // many here would miss it.
    EXPECT_FALSE(rig.fx->active());
    step();
    EXPECT_TRUE(rig.fx->active());
    EXPECT_TRUE(rig.loot->activeSelf());
}

TEST_F(Effects, PunchesStartAfterASeededWholeNumberOfSecondsAndRepeatEveryPause)
{
    struct Case
    {
        const char* kind;
        int bound;    // first wait below this many seconds
        float length; // of one punch
    };
    const Case cases[] = {{"Punching", 10, 2.0f}, {"doTweenPunch", 5, 5.0f}};
    for (uint64_t seed : {3u, 11u, 42u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + " seed " + std::to_string(seed));
            // Predicts the component's wait with a separate generator. The engine is seeded before
            // the component is added, so the component's draw is the first from that seed.
            const int firstWait = Random(seed).range(0, c.bound);
            engine().random().setSeed(seed);
            GameObject& g = make(c.kind);
            if (std::string(c.kind) == "Punching")
                g.addComponent<Punching>();
            else
                g.addComponent<doTweenPunch>();
            const double created = engine().time();
            // Times at which the scale leaves 1 (a punch begins) and comes back to it (ends).
            std::vector<double> begins, ends;
            // Remembers whether the scale was away from 1 on the previous frame, so each begin and
            // end is recorded once, at the change.
            bool out = false;
            // Long enough for two whole punches. With a first wait of 4 s they begin at 4 and 9,
            // and the loop runs to 15.
            while (engine().time() < created + firstWait + 11) {
                step();
                bool now = g.transform().localScale() != Vec3{1, 1, 1};
                if (now && !out)
                    begins.push_back(engine().time() - created);
                if (!now && out)
                    ends.push_back(engine().time() - created);
                out = now;
            }
            ASSERT_GE(begins.size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_NEAR(begins[i], firstWait + 5.0 * double(i), 3 * kFrame);
                // A five-second punch ends just as the next begins, so only the shorter kind has
                // its end timed.
                if (c.length < 5) {
                    ASSERT_GT(ends.size(), i);
                    EXPECT_NEAR(ends[i] - begins[i], c.length, 2 * kFrame);
                }
            }
            // Removed before the next case seeds the generator, so that each case has only its own
            // punching object.
            g.destroy();
            step();
        }
    }
}

TEST_F(Effects, DoTweenPunchTurnsSlowlyToAHalfTurnAboutZ)
{
    GameObject& g = make("Badge");
    g.addComponent<doTweenPunch>();
    const double created = engine().time();
    runTo(created, 50);
    // A half-turn is as short one way as the other; either is the shortest way.
    float z = g.transform().eulerAngles().z;
    // Folds both directions into one angle: 200 degrees counts as 160. The loose bounds at 50 s
    // ask only that the turn is under way and unfinished.
    float turned = std::min(z, 360 - z);
    EXPECT_GT(turned, 10);
    EXPECT_LT(turned, 170);
    runTo(created, 100.1);
    EXPECT_NEAR(g.transform().eulerAngles().z, 180, 1e-3);
}

TEST_F(Effects, FloatingDriftsInThePlaneZeroFromASeededFirstWait)
{
    // A long pause, so that the first move ends before the second begins.
    engine().random().setSeed(7);
    // These draws must follow the component's order and ranges. The first number only widens the
    // range of the second: 12 would allow a wait of up to 42 s. dx is drawn before dy, because
    // declarators are initialised from left to right.
    Random same(7);
    float r = same.range(0.0f, 20.0f);
    const double firstWait = same.range(0.0f, 30.0f + r);
    const float dx = same.range(-100.0f, 100.0f), dy = same.range(-100.0f, 100.0f);
    GameObject& parent = make("Holder");
    // The parent's 40 and the local 5 give a world z of 45, so a component that zeroed the local z
    // would end at 40 and fail.
    parent.transform().setPosition({0, 0, 40});
    GameObject& g = make("Cloud", &parent, false);
    g.transform().setLocalPosition({10, 20, 5});
    g.addComponent<doTweenFloat>().pause = 30;
    g.setActive(true);
    const double created = engine().time();
    runTo(created, firstWait - kFrame);
    EXPECT_EQ(g.transform().position(), (Vec3{10, 20, 45})) << "still before the first move";
    runTo(created, firstWait + 3 * kFrame);
    EXPECT_NE(g.transform().position(), (Vec3{10, 20, 45}));
    // The move itself lasts 20 s. The pause of 30 s set above keeps a second move from disturbing
    // the end position.
    runTo(created, firstWait + 20 + 2 * kFrame);
    Vec3 p = g.transform().position();
    EXPECT_NEAR(p.z, 0, 1e-4) << "z = 0 in world space whatever it was";
    // The drawn numbers are offsets from the starting place, not target coordinates.
    EXPECT_NEAR(p.x, 10 + dx, 1e-3);
    EXPECT_NEAR(p.y, 20 + dy, 1e-3);
}

TEST_F(Effects, OneOffRotationPunchAndBlink)
{
    // All three objects stay inactive until their fields are set, then start at the same game
    // time, so one `created` serves them all.
    GameObject& turner = make("Turner", nullptr, false);
    auto& rot = turner.addComponent<doTweenRotate>();
    rot.angle = {0, 90, 0};
    rot.time = 2;
    GameObject& pop = make("Pop", nullptr, false);
    pop.addComponent<tmp_dotweens>();
    GameObject& blinker = ui("Blink", nullptr, false);
    Image& image = blinker.addComponent<Image>();
    auto& blink = blinker.addComponent<doBlink>();
    blink.gradient = Gradient{{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 0.5f}, 1}};
    turner.setActive(true);
    pop.setActive(true);
    blinker.setActive(true);
    const double created = engine().time();

    float biggest = 1;
    // The peak has to be caught by sampling each frame, because the punch returns to 1 and leaves
    // no trace of it.
    while (engine().time() < created + 0.9) {
        step();
        biggest = std::max(biggest, pop.transform().localScale().x);
    }
    EXPECT_GT(biggest, 1.5f) << "a punch of (1, 1, 1) swells the scale towards 2";
    EXPECT_LE(biggest, 2.0f + 1e-4f);
    runTo(created, 1.05);
    EXPECT_EQ(pop.transform().localScale(), (Vec3{1, 1, 1})) << "and back after one second";
    EXPECT_EQ(image.color(), (Color{0, 0, 1, 0.5f})) << "the gradient's end after one second";
    runTo(created, 2.05);
    EXPECT_NEAR(turner.transform().eulerAngles().y, 90, 1e-3);
    // By 2.05 s the longest of the three has finished, so a tween still counted here would be one
    // that repeats.
    EXPECT_EQ(TweenEngine::of(engine()).activeCount(), 0u) << "each runs once";
}

TEST_F(Effects, ShakerShakesItsPanelWithoutEnd)
{
    GameObject& panel = ui("Panel");
    auto& rect = static_cast<RectTransform&>(panel.transform());
    // A rest position away from the origin, so the distances below show that the shaking is
    // centred on the panel's own place.
    rect.setAnchoredPosition({100, 200});
    panel.addComponent<shaker>();
    float farthest = 0;
    int moved = 0;
    for (int i = 0; i < 300; ++i) {
        step();
        Vec2 p = rect.anchoredPosition();
        float d = std::hypot(p.x - 100, p.y - 200);
        farthest = std::max(farthest, d);
        // Counts frames clearly off the rest position. More than 200 of 300 means continuous
        // shaking, not a single jolt.
        moved += d > 0.5f;
    }
    EXPECT_GT(moved, 200);
    EXPECT_LE(farthest, 10.0f + 1e-3f) << "strength 10, no fade-out";
    runTo(engine().time(), 3600);
    // Exactly one tween: none would mean the shaking had ended, more would mean that restarts pile
    // up.
    EXPECT_EQ(TweenEngine::of(engine()).activeCount(), 1u) << "still shaking an hour later";
}

TEST_F(Effects, FlareFollowsItsMeshRenderer)
{
    GameObject& star = make("Star");
    auto& mesh = star.addComponent<MeshRenderer>();
    GameObject& flare = make("Flare", nullptr, false);
    star.addComponent<flareControl>().flare = Ref<GameObject>(&flare);
    step();
    EXPECT_TRUE(flare.activeSelf());
    // Only the renderer is disabled; its object stays active, so flareControl still gets its frame
    // and can hide the flare.
    mesh.setEnabled(false);
    step();
    EXPECT_FALSE(flare.activeSelf()) << "on the first frame with the renderer disabled";
    mesh.setEnabled(true);
    step();
    EXPECT_TRUE(flare.activeSelf());
}

TEST_F(Effects, PanelAnimationHidesAndShowsTheDoTweenFamily)
{
    GameObject& panel = ui("Panel", nullptr, false);
    panel.addComponent<PanelAnimation>().time = 0.5f;
    GameObject& floater = make("Floater", &panel);
    floater.addComponent<doTweenFloat>();
    GameObject& puncher = make("Puncher", &panel);
    puncher.addComponent<doTweenPunch>();
    // Starts inactive to show that the panel's opening activates such children too.
    GameObject& turner = make("Turner", &panel, false);
    turner.addComponent<doTweenRotate>();
    // Has none of the tween components, so hiding must leave its own active flag alone.
    GameObject& plain = make("Plain", &panel);
    panel.setActive(true);
    EXPECT_TRUE(turner.activeSelf()) << "shown with the panel, hidden ones included";
    runTo(engine().time(), 1);
    panel.getComponent<PanelAnimation>()->Hide();
    // At 0.2 s the half-second closing is still running, yet the tweened children must already be
    // hidden. The panel itself goes inactive later.
    runTo(engine().time(), 0.2);
    EXPECT_FALSE(floater.activeSelf());
    EXPECT_FALSE(puncher.activeSelf());
    EXPECT_FALSE(turner.activeSelf());
    EXPECT_TRUE(plain.activeSelf());
    runTo(engine().time(), 1);
    EXPECT_FALSE(panel.activeSelf());
    // Activating the panel again must undo what Hide did to the children, or they would be missing
    // the second time it opens.
    panel.setActive(true);
    EXPECT_TRUE(floater.activeSelf() && puncher.activeSelf() && turner.activeSelf());
}
