// Particle systems: play and stop as recorded, the duration of a one-off effect, and hiding.

#include "helpers/TestScene.h"

#include "platform/media/AvRecorder.h"
#include "platform/media/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

std::vector<std::string> described(Engine& e)
{
    std::vector<std::string> out;
    for (const AvEvent& ev : AvRecorder::of(e).events())
        out.push_back(AvRecorder::describe(ev));
    return out;
}

} // namespace

TEST(ParticleSystemTest, PlayAndStopAreRecordedOnce)
{
    TestScene ts;
    GameObject& canvas = ts.make("MainCanvas");
    // Made inactive, so that playing on awake, which is on by default, can be switched off before
    // the system is first enabled.
    GameObject& sparks = ts.make("Sparks", &canvas, false);
    auto& ps = sparks.addComponent<ParticleSystem>();
    ps.setPlayOnAwake(false);
    sparks.setActive(true);
    EXPECT_FALSE(ps.isPlaying());
    ps.play();
    ps.play(); // already playing: goes on
    ts.engine().runFor(10);
    EXPECT_TRUE(ps.isPlaying()) << "looping by default";
    ps.stop();
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    // Four calls, two lines: a play while playing and a stop while stopped leave no record.
    EXPECT_EQ(described(ts.engine()),
              (std::vector<std::string>{"particles: play /MainCanvas/Sparks", "particles: stop /MainCanvas/Sparks"}));
}

TEST(ParticleSystemTest, OneOffEffectEndsAfterItsDuration)
{
    TestScene ts;
    GameObject& burst = ts.make("Burst", nullptr, false);
    auto& ps = burst.addComponent<ParticleSystem>();
    ps.setPlayOnAwake(false);
    ps.setLooping(false);
    ps.setDuration(1);
    burst.setActive(true);
    ts.step();
    ps.play();
    // 29 frames of 1/30 s leave the effect one frame short of its 1 s; the step after it reaches
    // the end.
    ts.engine().runFor(29.0 / 30);
    EXPECT_TRUE(ps.isPlaying());
    ts.step();
    EXPECT_FALSE(ps.isPlaying());
    ps.play(); // ended, so this starts it again
    EXPECT_TRUE(ps.isPlaying());
    // The two plays. An effect that runs out by itself records no stop, otherwise there would be
    // three events.
    EXPECT_EQ(described(ts.engine()).size(), 2u);
}

TEST(ParticleSystemTest, HidingStopsItAndShowingPlaysOnAwake)
{
    TestScene ts;
    GameObject& g = ts.make("Glow");
    auto& ps = g.addComponent<ParticleSystem>();
    // The object is active already, so adding the component starts it at once, with no step
    // needed.
    EXPECT_TRUE(ps.isPlaying()) << "plays on awake by default";
    g.setActive(false);
    EXPECT_FALSE(ps.isPlaying());
    // The refused call leaves no event and is not made up for later: the second play in the list
    // comes from showing the object again.
    ps.play(); // hidden: refused
    g.setActive(true);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(described(ts.engine()),
              (std::vector<std::string>{"particles: play /Glow", "particles: stop /Glow", "particles: play /Glow"}));
}
