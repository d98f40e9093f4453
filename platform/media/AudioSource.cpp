/*
 * Tracks what a scene object is sounding by comparing game times, with no per-frame update: the
 * clip has a start time, each one-shot an end time. Calls that start a sound pass canPlay(), which
 * logs a warning when it refuses, then store their times and send an event to the AvRecorder
 * through record(). Stopping and disabling both end in silence(). A sound that runs out by itself
 * records no stop.
 */
#include "platform/media/AudioSource.h"

#include "platform/media/AvRecorder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

#include <algorithm>
#include <cmath>

namespace zq {

void AudioSource::describe(TypeInfo<AudioSource>& t)
{
    t.field("clip", &AudioSource::clip_)
        .doc("The sound it plays with Play (and on awake when playOnAwake is set).")
        .field("volume", &AudioSource::volume_)
        .doc("Loudness from 0 (silent) to 1 (full).")
        .field("loop", &AudioSource::loop_)
        .doc("Plays the clip again and again until stopped.")
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .doc("Starts the clip when its object first becomes active.")
        .field("mute", &AudioSource::mute_)
        .doc("Silences it without stopping the clip.")
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .doc("Plays its clip and one-shots while enabled on an active object.");
}

void AudioSource::setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::setLoop(bool l)
{
    // A 2 s clip looping since time 10 and switched off at 15 is 1 s into its third pass, so the
    // start moves to 14 and the clip ends at 16. Without the move its end would be 12, already
    // past, and it would be cut off at once. This must run while loop_ is still true, because
    // playbackTime() wraps only then.
    if (loop_ && !l && clipPlaying()) {
        // Keep the pass in progress: move the start to the beginning of the current pass.
        startedAt_ = engine().time() - playbackTime();
    }
    loop_ = l;
}

bool AudioSource::clipPlaying() const
{
    if (!playing_)
        return false;
    // The slack counts a clip as ended on the frame it is due to end, even if the summed frame
    // times fall a hair short.
    return loop_ || engine().time() < startedAt_ + playing_->lengthSeconds() - kTimeSlack;
}

const AudioSource::OneShot* AudioSource::oneShotPlaying() const
{
    double now = engine().time();
    for (const OneShot& s : oneShots_)
        if (now < s.end - kTimeSlack)
            return &s;
    return nullptr;
}

bool AudioSource::isPlaying() const { return isActiveAndEnabled() && (clipPlaying() || oneShotPlaying()); }

double AudioSource::playbackTime() const
{
    if (!clipPlaying())
        return 0;
    double t = engine().time() - startedAt_;
    double len = playing_->lengthSeconds();
    return loop_ && len > 0 ? std::fmod(t, len) : t;
}

bool AudioSource::canPlay(const char* what, const AudioClip* c)
{
    std::string where = gameObject().path();
    if (!c) {
        engine().log().warning(std::string("sound: ") + what + " with no clip on " + where);
        return false;
    }
    if (!isActiveAndEnabled()) {
        engine().log().warning(std::string("sound: cannot ") + what + " '" + c->name() + "' on " + where +
                               ": the audio source is disabled or its object hidden");
        return false;
    }
    return true;
}

void AudioSource::record(AvEventKind kind, const std::shared_ptr<const AudioClip>& c, float value)
{
    AvEvent e;
    e.kind = kind;
    e.path = gameObject().path();
    e.name = c ? c->name() : std::string();
    e.value = value;
    e.clip = c;
    // With volume_ at 0.5, a one-shot scaled by 0.5 sounds at 0.25, while the event's value keeps
    // the bare scale of 0.5.
    e.volume = mute_ ? 0.0f : std::clamp(volume_ * value, 0.0f, 1.0f);
    e.loop = kind == AvEventKind::SoundPlay && loop_;
    if (e.kind == AvEventKind::SoundPlay && loop_)
        e.note = "looping";
    if (e.isSound() && mute_)
        e.note += e.note.empty() ? "muted" : ", muted";
    AvRecorder::of(engine()).record(std::move(e));
}

void AudioSource::play()
{
    if (!canPlay("play", clip_.get()))
        return;
    playing_ = clip_;
    startedAt_ = engine().time();
    record(AvEventKind::SoundPlay, playing_);
}

void AudioSource::stop() { silence(); }

void AudioSource::silence()
{
    // The clip names the stop; with only one-shots sounding, the first of them does.
    std::shared_ptr<const AudioClip> what;
    // Chosen before anything is cleared, since both checks read the state that the next lines
    // wipe. The shared pointer keeps the clip for the event.
    if (clipPlaying())
        what = playing_;
    else if (const OneShot* s = oneShotPlaying())
        what = s->clip;
    playing_.reset();
    oneShots_.clear();
    if (what)
        record(AvEventKind::SoundStop, what);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> c, float volumeScale)
{
    if (!canPlay("play a one-shot", c.get()))
        return;
    double now = engine().time();
    // Finished one-shots are dropped only when another starts or everything is silenced; until
    // then oneShotPlaying() skips them by the same time test.
    std::erase_if(oneShots_, [&](const OneShot& s) { return s.end - kTimeSlack <= now; });
    oneShots_.push_back({now + c->lengthSeconds(), c});
    record(AvEventKind::SoundOneShot, c, volumeScale);
}

void AudioSource::onEnable()
{
    if (playOnAwake_ && clip_)
        play();
}

void AudioSource::onDisable() { silence(); }

} // namespace zq
