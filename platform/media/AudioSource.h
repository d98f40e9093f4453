#pragma once

#include "platform/assets/AudioClip.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace zq {

template <class T> class TypeInfo;
enum class AvEventKind;

// Plays sounds from a scene object: one clip of its own (play, stop, loop) and any number of
// one-shots laid over it. A sound lasts its clip's length in game time unless it loops. A source
// sounds only while it is enabled on an active object: disabling it or hiding its object stops
// everything it plays, and with playOnAwake the clip starts again each time it is enabled.
//
// There is no audio output yet: what a source does is recorded by the AvRecorder.
class AudioSource : public Component
{
public:
    static void describe(TypeInfo<AudioSource>& t);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Changing the clip does not stop or restart what is playing.
    void setClip(std::shared_ptr<const AudioClip> c) { clip_ = std::move(c); }
    float volume() const { return volume_; }
    void setVolume(float v); // clamped to [0, 1]
    bool loop() const { return loop_; }
    // Turning looping off while the clip plays lets the current pass finish.
    void setLoop(bool l);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }
    // A muted source keeps playing, silently.
    bool mute() const { return mute_; }
    void setMute(bool m) { mute_ = m; }

    // Starts the clip from its beginning (again, if it was playing); one-shots go on. Nothing
    // happens without a clip, or while the source is disabled or its object hidden (logged).
    void play();
    // Stops the clip and every one-shot.
    void stop();
    // Plays a clip once over whatever is playing, at volume × volumeScale.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Whether the clip or a one-shot is still sounding.
    bool isPlaying() const;
    // Game time since the clip started, within the current pass of a looping clip; 0 when stopped.
    double playbackTime() const;

    void onEnable() override;
    void onDisable() override;

private:
    struct OneShot
    {
        double end;
        std::shared_ptr<const AudioClip> clip;
    };

    bool clipPlaying() const;
    const OneShot* oneShotPlaying() const;
    bool canPlay(const char* what, const AudioClip* c);
    // Ends every voice; records a stop when something was sounding.
    void silence();
    void record(AvEventKind kind, const std::shared_ptr<const AudioClip>& c, float value = 1);

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;

    // The running clip: what was started (it may differ from clip_ after setClip) and when.
    std::shared_ptr<const AudioClip> playing_;
    double startedAt_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace zq
