// The voices of the window's audio output: who plays, how loud, at which rate, and for how long.

#include "platform/desktop/SoundMixer.h"
#include "platform/assets/AudioClip.h"
#include "platform/media/AvRecorder.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

std::shared_ptr<const AudioClip> constantClip(int frames, std::int16_t value, int rate = 44100,
                                              int channels = 1)
{
    return std::make_shared<const AudioClip>(
        "c", channels, rate, std::vector<std::int16_t>(size_t(frames) * size_t(channels), value));
}

AvEvent sound(AvEventKind kind, const std::string& path, std::shared_ptr<const AudioClip> clip,
              float volume = 1, bool loop = false)
{
    AvEvent e;
    e.kind = kind;
    e.path = path;
    e.clip = std::move(clip);
    e.volume = volume;
    e.loop = loop;
    return e;
}

std::vector<std::int16_t> mixed(SoundMixer& m, size_t frames, int rate = 44100, int channels = 2)
{
    std::vector<std::int16_t> out(frames * size_t(channels), -1);
    m.mix(out.data(), frames, rate, channels);
    return out;
}

TEST(SoundMixer, VoicesAddUpAtTheirVolumesAndTheSnapshotsVolume)
{
    SoundMixer m;
    m.onEvent(sound(AvEventKind::SoundPlay, "/A", constantClip(100, 8000), 0.5f));
    m.onEvent(sound(AvEventKind::SoundOneShot, "/A", constantClip(100, 4000)));
    m.setMasterVolume(0.5f);
    auto out = mixed(m, 10);
    EXPECT_EQ(out[0], 4000); // (8000 * 0.5 + 4000) * 0.5, on both sides
    EXPECT_EQ(out[1], 4000);
    // Playing the source's clip again replaces its voice; the one-shot goes on.
    m.onEvent(sound(AvEventKind::SoundPlay, "/A", constantClip(100, 2000)));
    EXPECT_EQ(m.voiceCount(), 2u);
    EXPECT_EQ(mixed(m, 1)[0], 3000);
    // A stop silences every voice of that source only.
    m.onEvent(sound(AvEventKind::SoundOneShot, "/B", constantClip(100, 1000)));
    AvEvent stop;
    stop.kind = AvEventKind::SoundStop;
    stop.path = "/A";
    m.onEvent(stop);
    EXPECT_EQ(m.voiceCount(), 1u);
    EXPECT_EQ(mixed(m, 1)[0], 500);
    // Loud voices are clipped, not wrapped round.
    m.setMasterVolume(1);
    for (int i = 0; i < 40; ++i)
        m.onEvent(sound(AvEventKind::SoundOneShot, "/C", constantClip(100, 32000)));
    EXPECT_EQ(mixed(m, 1)[0], 32767);
}

TEST(SoundMixer, AClipLastsItsLengthAtTheDevicesRateAndALoopGoesOn)
{
    SoundMixer m;
    m.onEvent(sound(AvEventKind::SoundOneShot, "/A", constantClip(100, 1000, 22050)));
    m.onEvent(sound(AvEventKind::SoundPlay, "/B", constantClip(10, 2000, 44100), 1, true));
    auto out = mixed(m, 300, 44100, 1);
    // 100 frames at 22050 Hz are 200 at 44100 Hz; the loop of 10 frames sounds throughout.
    EXPECT_EQ(out[0], 3000);
    EXPECT_EQ(out[198], 3000);
    EXPECT_EQ(out[200], 2000);
    EXPECT_EQ(out[299], 2000);
    EXPECT_EQ(m.voiceCount(), 1u); // the one-shot has ended
    // A muted source's voice (volume 0) is silent; a sound without a clip adds nothing.
    m.stopAll();
    m.onEvent(sound(AvEventKind::SoundPlay, "/A", constantClip(100, 1000), 0));
    m.onEvent(sound(AvEventKind::SoundPlay, "/B", nullptr));
    EXPECT_EQ(mixed(m, 1, 44100, 1)[0], 0);
}

} // namespace
} // namespace zq
