// Audio sources: how long a sound plays in game time, one-shots over the clip, and that a source
// that is disabled or whose object is hidden falls silent. What they do is read from the AvRecorder.

#include "helpers/TestScene.h"

#include "platform/media/AudioSource.h"
#include "platform/media/AvRecorder.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

// One sample for each millisecond, all zero: 0.5 s gives 500 samples. The fraction of a sample is
// cut off.
std::shared_ptr<const AudioClip> clipOf(const std::string& name, double seconds)
{
    return std::make_shared<const AudioClip>(name, 1, 1000, std::vector<std::int16_t>(size_t(seconds * 1000)));
}

struct Fixture
{
    // The order of these members matters: they are initialised from top to bottom, the object is
    // made in the scene and the source is added to the object.
    TestScene ts;
    GameObject& flow = ts.make("Flow");
    AudioSource& source = flow.addComponent<AudioSource>();

    Fixture() { ts.step(); }
    const std::vector<AvEvent>& events() { return AvRecorder::of(ts.engine()).events(); }
    std::vector<std::string> described()
    {
        std::vector<std::string> out;
        for (const AvEvent& e : events())
            out.push_back(AvRecorder::describe(e));
        return out;
    }
};

} // namespace

TEST(AudioSourceTest, ClipPlaysForItsLengthInGameTime)
{
    Fixture f;
    f.source.setClip(clipOf("alarm", 0.5));
    f.source.play();
    // Taken right after play, with no frame between, so it is the clip's exact end in game time.
    double end = f.ts.engine().time() + 0.5;
    EXPECT_TRUE(f.source.isPlaying());
    // The margin of 0.04 s is a little more than one frame at 30 a second. The loop stops after 14
    // frames, about 0.033 s before the end, and the next step reaches it.
    ASSERT_TRUE(f.ts.stepUntil([&] { return f.ts.engine().time() >= end - 0.04; }));
    EXPECT_TRUE(f.source.isPlaying()) << "at " << f.ts.engine().time();
    f.ts.step();
    EXPECT_FALSE(f.source.isPlaying()) << "at " << f.ts.engine().time();

    // A clip stops "playing" by itself; a later stop has nothing to stop.
    f.source.stop();
    // One line only: neither the clip's own end nor the late stop is recorded.
    EXPECT_EQ(f.described(), (std::vector<std::string>{"sound: play 'alarm' on /Flow"}));
}

TEST(AudioSourceTest, LoopingClipPlaysOnAndFinishesItsPassWhenLoopingEnds)
{
    Fixture f;
    f.source.setClip(clipOf("loot", 0.5));
    f.source.setLoop(true);
    f.source.play();
    f.ts.engine().runFor(1.2); // into the third pass
    EXPECT_TRUE(f.source.isPlaying());
    // Passes end at 0.5, 1.0 and 1.5 s. At 1.2 s the third is under way, so the sound lasts until
    // 1.5 s: still heard at 1.45 s, silent at 1.55 s.
    f.source.setLoop(false);
    EXPECT_TRUE(f.source.isPlaying());
    f.ts.engine().runFor(0.25); // 1.45 s: still in the pass that ends at 1.5 s
    EXPECT_TRUE(f.source.isPlaying());
    f.ts.engine().runFor(0.1);
    EXPECT_FALSE(f.source.isPlaying());
    // The line keeps the looping mark, as it tells how the sound was started and not what was set
    // later.
    EXPECT_EQ(f.described().front(), "sound: play 'loot' on /Flow (looping)");
}

TEST(AudioSourceTest, OneShotIsRecordedWithItsClipAndLaysOverTheClip)
{
    Fixture f;
    f.source.setClip(clipOf("music", 10));
    f.source.play();
    f.source.playOneShot(clipOf("timerAlarm", 0.2), 0.5f);
    f.source.playOneShot(clipOf("goal", 0.2));

    // Asserted because the lines below index into the list.
    ASSERT_EQ(f.events().size(), 3u);
    EXPECT_EQ(f.events()[1].kind, AvEventKind::SoundOneShot);
    EXPECT_EQ(f.events()[1].name, "timerAlarm");
    EXPECT_EQ(f.events()[1].path, "/Flow");
    EXPECT_EQ(f.described()[1], "sound: one-shot 'timerAlarm' on /Flow at volume 0.5");
    EXPECT_EQ(f.described()[2], "sound: one-shot 'goal' on /Flow");
    // The argument 1 leaves out the first sound, 'music'.
    EXPECT_EQ(AvRecorder::of(f.ts.engine()).soundsPlayed(1), (std::vector<std::string>{"timerAlarm", "goal"}));

    // The one-shot does not replace the clip, and the lines went to the debug log.
    f.ts.engine().runFor(0.5);
    // Both one-shots lasted 0.2 s and are over by now, so it is the 10 s clip that still plays.
    EXPECT_TRUE(f.source.isPlaying());
    auto log = f.ts.logLines();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.find("sound: one-shot 'goal' on /Flow") != std::string::npos; }),
              log.end());
}

TEST(AudioSourceTest, OneShotAloneKeepsTheSourcePlayingForItsLength)
{
    Fixture f;
    // No clip is set, so the one-shot alone decides whether the source counts as playing.
    f.source.playOneShot(clipOf("timerAlarm", 0.3));
    EXPECT_TRUE(f.source.isPlaying());
    f.ts.engine().runFor(0.3);
    EXPECT_FALSE(f.source.isPlaying());
}

// Every way a source stops being enabled on an active object silences it, and the stop is recorded.
TEST(AudioSourceTest, DisablingOrHidingStopsTheSound)
{
    struct Case
    {
        const char* name;
        std::function<void(AudioSource&, GameObject& parent)> silence;
        // Set where the source dies with its object: the reference to it then dangles and must not
        // be used after the step.
        bool destroys = false;
    };
    const Case cases[] = {
        {"disable the source", [](AudioSource& s, GameObject&) { s.setEnabled(false); }},
        {"hide its object", [](AudioSource& s, GameObject&) { s.gameObject().setActive(false); }},
        {"hide a parent", [](AudioSource&, GameObject& p) { p.setActive(false); }},
        {"destroy its object", [](AudioSource& s, GameObject&) { s.gameObject().destroy(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so the recorder starts empty and the count of events below
        // holds.
        TestScene ts;
        GameObject& step = ts.make("Step");
        GameObject& card = ts.make("Card", &step);
        auto& s = card.addComponent<AudioSource>();
        s.setClip(clipOf("goal", 10));
        s.play();
        // Both sounds last 10 s, so neither can end by itself within the two steps.
        s.playOneShot(clipOf("alarm", 10));
        ts.step();
        ASSERT_TRUE(s.isPlaying());

        c.silence(s, step);
        ts.step();
        const auto& ev = AvRecorder::of(ts.engine()).events();
        // Play, one-shot and a single stop: the stop names the clip, and the one-shot gets none of
        // its own.
        ASSERT_EQ(ev.size(), 3u);
        EXPECT_EQ(AvRecorder::describe(ev[2]), "sound: stop 'goal' on /Step/Card");
        if (!c.destroys) { // otherwise the source is gone
            EXPECT_FALSE(s.isPlaying());
        }
    }
}

TEST(AudioSourceTest, PlayOnAwakeStartsTheClipEachTimeTheSourceIsEnabled)
{
    TestScene ts;
    // Made inactive, so that the clip and the flag are set before the source is first enabled.
    GameObject& g = ts.make("Beacon", nullptr, false);
    auto& s = g.addComponent<AudioSource>();
    s.setClip(clipOf("beep", 1));
    s.setPlayOnAwake(true);
    g.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    s.setEnabled(false);
    s.setEnabled(true);
    // Two plays so far, one from showing the object and one from enabling the source again. With
    // the flag off, the next round adds none.
    s.setPlayOnAwake(false);
    s.setEnabled(false);
    s.setEnabled(true);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(AvRecorder::of(ts.engine()).soundsPlayed(), (std::vector<std::string>{"beep", "beep"}));
}

TEST(AudioSourceTest, DisabledSourceRefusesToPlayAndSaysSo)
{
    Fixture f;
    // Otherwise enabling the source again below would start 'alarm' and leave an event in the
    // list.
    f.source.setPlayOnAwake(false);
    f.source.setClip(clipOf("alarm", 1));
    f.source.setEnabled(false);
    f.source.play();
    f.source.playOneShot(clipOf("alarm", 1));
    f.source.setEnabled(true);
    f.source.setClip(nullptr);
    f.source.play();
    EXPECT_FALSE(f.source.isPlaying());
    EXPECT_TRUE(f.events().empty());
    // One warning for each refusal: play while disabled, one-shot while disabled, and play without
    // a clip. Only lines that begin with "sound: " count.
    int warnings = 0;
    for (const LogLine& l : f.ts.engine().log().lines())
        warnings += l.level == LogLevel::Warning && l.text.rfind("sound: ", 0) == 0;
    EXPECT_EQ(warnings, 3);
}
