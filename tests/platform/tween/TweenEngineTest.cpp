#include "platform/tween/TweenEngine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zq;

// A component with a float behind a getter and a setter, as a light's intensity is.
class Lamp : public Component
{
public:
    float intensity() const { return intensity_; }
    void setIntensity(float v) { intensity_ = v; }
    float level = 0; // a plain field

private:
    float intensity_ = 2;
};

// Four frames a second: every frame time is exact in binary, so expected values are too.
class TweenTest : public ::testing::Test
{
protected:
    Engine engine{std::make_unique<FixedStepClock>(4)};
    TweenEngine& tweens = installTweens(engine);

    void SetUp() override { engine.log().setSink(nullptr); } // lines are still kept for the checks

    GameObject& make(const std::string& name) { return engine.scene().createObject(name); }
    Lamp& lamp() { return make("lamp").addComponent<Lamp>(); }
    // Runs frames until the engine's game time has reached t (the first frame is at time 0).
    void runTo(double t)
    {
        if (engine.frameCount() == 0)
            engine.frame();
        while (engine.time() < t - 1e-9)
            engine.frame();
    }
    bool logIsEmpty() { return engine.log().lines().empty(); }
};

TEST_F(TweenTest, FloatTweenRunsItsDurationAndCompletesOnce)
{
    Lamp& l = lamp();
    l.level = 10;
    int completed = 0;
    Tween tw = tweens.tweenFloat(l, &l.level, 20, 1).setEase(Ease::Linear).onComplete([&] { ++completed; });
    EXPECT_EQ(installTweens(engine).activeCount(), 1u) << "installing again returns the same service";

    runTo(0);
    EXPECT_EQ(l.level, 10);
    runTo(0.25);
    EXPECT_FLOAT_EQ(l.level, 12.5f);
    runTo(0.75);
    EXPECT_FLOAT_EQ(l.level, 17.5f);
    EXPECT_TRUE(tw.isActive());
    EXPECT_EQ(completed, 0);
    runTo(1);
    EXPECT_EQ(l.level, 20);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.isActive());
    runTo(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, DelayedTweenTakesItsStartValueWhenTheDelayEnds)
{
    Transform& t = make("box").transform();
    // The rotation tween of a decoration: untouched for 3 s, a half turn about z by 4 s.
    tweens.rotateLocal(t, Vec3{0, 0, 180}, 1).setDelay(3).setEase(Ease::Linear);
    Tween mv = tweens.moveLocal(t, {10, 0, 0}, 1).setDelay(2).setEase(Ease::Linear);
    runTo(1);
    t.setLocalPosition({4, 0, 0}); // moved by something else during the delay
    runTo(1.75);
    EXPECT_EQ(t.localPosition().x, 4);
    EXPECT_FLOAT_EQ(Quat::angle(t.localRotation(), Quat::identity()), 0);
    runTo(2.5);
    EXPECT_FLOAT_EQ(t.localPosition().x, 7) << "from 4, where it was when the delay ended";
    runTo(3.5);
    EXPECT_NEAR(Quat::angle(t.localRotation(), Quat::identity()), 90, 1e-3);
    EXPECT_FALSE(mv.isActive());
    runTo(4);
    EXPECT_NEAR(t.localEulerAngles().z, 180, 1e-3);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, LoopsHandLeftOverTimeOnAndEndByKind)
{
    struct Case
    {
        LoopKind kind;
        int loops;
        float atHalfSecond; // 0.125 s into the second leg of 0.375 s
        float atEnd;
    };
    const Case cases[] = {
        {LoopKind::Restart, 3, 1.0f / 3, 1},
        {LoopKind::Yoyo, 3, 2.0f / 3, 1},
        {LoopKind::Yoyo, 2, 2.0f / 3, 0}, // an even number of legs ends where it began
        {LoopKind::Incremental, 3, 1 + 1.0f / 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.loops);
        Engine e{std::make_unique<FixedStepClock>(4)};
        TweenEngine& tw = installTweens(e);
        Lamp& l = e.scene().createObject("lamp").addComponent<Lamp>();
        int completed = 0;
        Tween h = tw.tweenFloat(l, &l.level, 1, 0.375f)
                      .setEase(Ease::Linear)
                      .setLoops(c.loops, c.kind)
                      .onComplete([&] { ++completed; });
        e.frames(3); // time 0.5
        EXPECT_NEAR(l.level, c.atHalfSecond, 1e-6);
        EXPECT_EQ(h.completedLoops(), 1);
        e.runFor(2);
        EXPECT_EQ(l.level, c.atEnd);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsAndALongFrameCrossingManyLoops)
{
    Lamp& l = lamp();
    Tween h = tweens.tweenFloat(l, &l.level, 1, 0.5f).setEase(Ease::Linear).setLoops(-1, LoopKind::Yoyo);
    runTo(0);
    tweens.advance(10.25, 10.25); // twenty legs and a half: leg 20 runs forward again
    EXPECT_NEAR(l.level, 0.5f, 1e-6);
    EXPECT_EQ(h.completedLoops(), 20);
    runTo(100);
    EXPECT_TRUE(h.isActive());
}

TEST_F(TweenTest, GameTimeStopsWithTheTimeScaleAndWhileAwayRealTimeGoesOn)
{
    Lamp& a = lamp();
    Lamp& b = lamp();
    tweens.tweenFloat(a, &a.level, 10, 10).setEase(Ease::Linear);
    Tween real = tweens.tweenFloat(b, &b.level, 10, 10).setEase(Ease::Linear).setRealTime();
    runTo(1);
    EXPECT_FLOAT_EQ(a.level, 1);
    EXPECT_FLOAT_EQ(b.level, 1);

    engine.setTimeScale(0);
    engine.frames(4); // one second of real time, none of game time
    EXPECT_FLOAT_EQ(a.level, 1);
    EXPECT_FLOAT_EQ(b.level, 2);
    engine.setTimeScale(1);

    engine.leaveApp(5);
    engine.frame(); // the five seconds away and this frame's quarter second
    EXPECT_FLOAT_EQ(a.level, 1.25f);
    EXPECT_FLOAT_EQ(b.level, 7.25f);
    engine.leaveApp(60);
    engine.frame();
    EXPECT_EQ(b.level, 10);
    EXPECT_FALSE(real.isActive());
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly)
{
    GameObject& box = make("box");
    Lamp& l = box.addComponent<Lamp>();
    int completed = 0, updated = 0;
    Tween a = tweens.moveLocal(box.transform(), {5, 5, 5}, 1).onComplete([&] { ++completed; });
    Tween b = tweens.tweenFloat(l, &Lamp::intensity, &Lamp::setIntensity, 0, 1).onUpdate([&] { ++updated; });
    Tween c = tweens.punchScale(box.transform(), {1, 1, 1}, 1).setDelay(5).onComplete([&] { ++completed; });
    runTo(0.25);
    int updatesBefore = updated;
    box.destroy();
    engine.frame(); // destruction takes effect at the end of this frame
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_FALSE(c.isActive());
    runTo(3);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(updated, updatesBefore + 1) << "the last frame before destruction still updated";
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_TRUE(logIsEmpty());
    a.kill(true); // killing an ended tween does nothing
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompletingPauseAndPlay)
{
    Lamp& a = lamp();
    Lamp& b = lamp();
    int completedA = 0, completedB = 0;
    Tween ta = tweens.tweenFloat(a, &a.level, 8, 1).setEase(Ease::Linear).onComplete([&] { ++completedA; });
    Tween tb = tweens.tweenFloat(b, &b.level, 8, 1).setEase(Ease::Linear).onComplete([&] { ++completedB; });
    runTo(0.25);
    ta.pause();
    EXPECT_TRUE(ta.isActive());
    EXPECT_FALSE(ta.isPlaying());
    runTo(0.5);
    EXPECT_FLOAT_EQ(a.level, 2);
    EXPECT_FLOAT_EQ(b.level, 4);
    ta.play();
    runTo(0.75);
    EXPECT_FLOAT_EQ(a.level, 4);

    ta.kill();
    tb.kill(true);
    EXPECT_FLOAT_EQ(a.level, 4);
    EXPECT_EQ(b.level, 8);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
    runTo(2);
    EXPECT_FLOAT_EQ(a.level, 4);
    EXPECT_EQ(completedB, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, PunchEndsExactlyAtTheStartScale)
{
    Transform& t = make("label").transform();
    t.setLocalScale({0.7f, 0.9f, 1.1f});
    float largest = 0;
    int completed = 0;
    // The countdown label's punch: vibrato 0, elasticity 1, default ease.
    tweens.punchScale(t, {0.2f, 0.2f, 0.2f}, 1, 0, 1)
        .onUpdate([&] { largest = std::max(largest, t.localScale().x); })
        .onComplete([&] { ++completed; });
    runTo(1);
    EXPECT_GT(largest, 0.85f);
    EXPECT_LE(largest, 0.9f + 1e-6f);
    EXPECT_EQ(t.localScale(), Vec3(0.7f, 0.9f, 1.1f));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, HandlesSurviveStorageMovesAndOnCompleteMayStartTheNext)
{
    std::vector<Lamp*> lamps;
    std::vector<Tween> handles;
    for (int i = 0; i < 5; ++i) {
        lamps.push_back(&lamp());
        handles.push_back(tweens.tweenFloat(*lamps[i], &lamps[i]->level, 4, 1).setEase(Ease::Linear));
    }
    handles[0].kill();
    handles[2].kill();
    runTo(0.25); // compaction moves the survivors
    EXPECT_FALSE(handles[0].isActive());
    handles[4].setEase(Ease::InCubic);
    handles[3].pause();
    runTo(0.5);
    EXPECT_FLOAT_EQ(lamps[1]->level, 2);
    EXPECT_FLOAT_EQ(lamps[3]->level, 1);
    EXPECT_FLOAT_EQ(lamps[4]->level, 0.5f) << "the ease reached the tween that was set, not a neighbour";

    // A punch that starts the next one when it completes; the new one runs from the next frame.
    Transform& t = make("pulse").transform();
    int punches = 0;
    std::function<void()> punch = [&] {
        ++punches;
        if (punches < 3)
            tweens.punchScale(t, {1, 1, 1}, 0.5f, 0, 1).onComplete(punch);
    };
    tweens.punchScale(t, {1, 1, 1}, 0.5f, 0, 1).onComplete(punch);
    double start = engine.time();
    while (punches < 3 && engine.time() < start + 10)
        engine.frame();
    EXPECT_EQ(punches, 3);
    EXPECT_DOUBLE_EQ(engine.time() - start, 1.5) << "no frame lost or gained between the punches";
    EXPECT_EQ(t.localScale(), Vec3(1, 1, 1));
}

// Makes a tween in its first update: that tween has run 0 s in this frame's tween phase.
class Mover : public Component
{
public:
    TweenEngine* tweens = nullptr;
    Tween made;
    void update() override
    {
        if (!made.isActive() && transform().localPosition().x == 0)
            made = tweens->moveLocal(transform(), {1, 0, 0}, 1).setEase(Ease::Linear);
    }
};

TEST_F(TweenTest, TweenMadeDuringAFrameStartsAtThatFramesTime)
{
    runTo(2);
    Mover& m = make("mover").addComponent<Mover>();
    m.tweens = &tweens;
    engine.frame(); // start and update hooks run; the tween is made at time 2.25
    EXPECT_TRUE(m.made.isActive());
    EXPECT_EQ(m.transform().localPosition().x, 0);
    runTo(2.5);
    EXPECT_FLOAT_EQ(m.transform().localPosition().x, 0.25f);
    runTo(3.25);
    EXPECT_EQ(m.transform().localPosition().x, 1);
    EXPECT_FALSE(m.made.isActive());
}

TEST_F(TweenTest, SettersSnappingAndCallbackFailures)
{
    Lamp& l = lamp();
    // Through a getter and a setter: the start value comes from the getter.
    tweens.tweenFloat(Ref<Lamp>(l), &Lamp::intensity, &Lamp::setIntensity, 0, 1).setEase(Ease::Linear);
    // Snapped to whole numbers: 0.4 of the way from 0 to 7 is 2.8, written as 3.
    tweens.tweenFloat(l, &l.level, 7, 1.25f).setEase(Ease::Linear).setSnapping().onComplete([] {
        throw std::runtime_error("boom");
    });
    runTo(0.5);
    EXPECT_FLOAT_EQ(l.intensity(), 1);
    EXPECT_EQ(l.level, 3);
    runTo(2);
    EXPECT_EQ(l.intensity(), 0);
    EXPECT_EQ(l.level, 7);
    // The throwing callback was reported once, and the engine went on.
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_NE(engine.log().lines()[0].text.find("tween onComplete"), std::string::npos);
}

// Game code run by a tween (a setter) that makes a tween of a kind not seen before: the new one is
// walked in the same advance, yet must not run before the next frame.
TEST_F(TweenTest, TweenMadeByASetterWaitsForTheNextFrame)
{
    struct Spawner
    {
        TweenEngine* tweens;
        Transform* target;
        Tween made;
        void set(float)
        {
            if (!made.isActive() && target->localPosition().x == 0)
                made = tweens->moveLocal(*target, {1, 0, 0}, 1).setEase(Ease::Linear);
        }
    };
    Lamp& l = lamp();
    Transform& t = make("moved").transform();
    Spawner spawner{&tweens, &t, {}};
    Spawner* sp = &spawner;
    runTo(1);
    tweens.tweenFloat(
        l, [](Lamp& x) { return x.level; }, [sp](float v) { sp->set(v); }, 1, 10);
    runTo(1.25); // the setter runs and makes the move at 1.25
    ASSERT_TRUE(spawner.made.isActive());
    EXPECT_EQ(t.localPosition().x, 0);
    runTo(1.5);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.25f);
    runTo(2.25);
    EXPECT_EQ(t.localPosition().x, 1);
}

TEST_F(TweenTest, RotationsTakeTheShortestWayAndKillTweensOf)
{
    Transform& t = make("panel").transform();
    t.setLocalEulerAngles({0, 350, 0});
    tweens.rotateLocal(t, Vec3{0, 10, 0}, 1).setEase(Ease::Linear);
    runTo(0.5);
    EXPECT_NEAR(Quat::angle(t.localRotation(), Quat::identity()), 0, 1e-3)
        << "through 0, not back through 180";

    Transform& u = make("other").transform();
    tweens.rotateWorld(u, Vec3{0, 90, 0}, 1);
    tweens.scaleLocal(u, {2, 2, 2}, 1);
    EXPECT_EQ(tweens.killTweensOf(u, true), 2);
    EXPECT_EQ(u.localScale(), Vec3(2, 2, 2));
    EXPECT_NEAR(u.eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(tweens.activeCount(), 1u);
}

} // namespace
