// The mixer's snapshot transitions: when one ends, and which snapshot counts as current meanwhile.

#include "helpers/TestScene.h"

#include "platform/media/AudioMixer.h"
#include "platform/media/AvRecorder.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

TEST(AudioMixerTest, TransitionEndsAfterItsTimeInGameTime)
{
    TestScene ts;
    AudioMixer& mixer = AudioMixer::of(ts.engine());
    AudioMixerSnapshot normal("Normal"), muted("Muted");
    mixer.transitionTo(normal, 0);
    EXPECT_EQ(mixer.currentSnapshot(), "Normal");

    ts.engine().runFor(2);
    double t0 = ts.engine().time();
    mixer.transitionTo(muted, 1.0f);
    EXPECT_DOUBLE_EQ(mixer.transitionEnd(), t0 + 1.0);
    EXPECT_TRUE(mixer.inTransition());
    EXPECT_EQ(mixer.targetSnapshot(), "Muted");
    EXPECT_EQ(mixer.currentSnapshot(), "Normal");

    ts.engine().runFor(29.0 / 30);
    EXPECT_EQ(mixer.currentSnapshot(), "Normal");
    ts.step();
    EXPECT_FALSE(mixer.inTransition());
    EXPECT_EQ(mixer.currentSnapshot(), "Muted");

    const auto& ev = AvRecorder::of(ts.engine()).events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(AvRecorder::describe(ev[1]), "mixer: transition to 'Muted' over 1 s");
    EXPECT_DOUBLE_EQ(ev[1].time, t0);
}

TEST(AudioMixerTest, NewTransitionReplacesOneInProgress)
{
    TestScene ts;
    AudioMixer& mixer = AudioMixer::of(ts.engine());
    AudioMixerSnapshot normal("Normal"), muted("Muted");
    mixer.transitionTo(normal, 0);
    mixer.transitionTo(muted, 1);
    ts.engine().runFor(0.5);
    // Toggled back half way: the mixer had not reached Muted, so Normal stays current until the
    // new transition ends.
    mixer.transitionTo(normal, 1);
    EXPECT_EQ(mixer.currentSnapshot(), "Normal");
    ts.engine().runFor(1);
    EXPECT_EQ(mixer.currentSnapshot(), "Normal");
    EXPECT_EQ(mixer.targetSnapshot(), "Normal");
}

TEST(AudioMixerTest, VolumeMovesEvenlyFromWhereItIsToTheSnapshotsOwn)
{
    TestScene ts;
    AudioMixer& mixer = AudioMixer::of(ts.engine());
    EXPECT_FLOAT_EQ(mixer.volume(), 1); // before any transition
    AudioMixerSnapshot normal("Normal"), quiet("Quiet", 0.5f), muted("Muted", 0), loud("Loud", 7);
    EXPECT_FLOAT_EQ(loud.volume(), 1); // clamped

    mixer.transitionTo(muted, 1);
    ts.engine().runFor(0.5);
    EXPECT_NEAR(mixer.volume(), 0.5f, 1e-4);
    // A new transition starts where the volume is, not where the old one was going.
    mixer.transitionTo(quiet, 1);
    EXPECT_NEAR(mixer.volume(), 0.5f, 1e-4);
    ts.engine().runFor(2);
    EXPECT_FLOAT_EQ(mixer.volume(), 0.5f);
    mixer.transitionTo(normal, 0);
    EXPECT_FLOAT_EQ(mixer.volume(), 1);
}
