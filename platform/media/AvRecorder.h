#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class AudioClip;
class Engine;

// What the sound, particle, light and mixer components did, in order. Without an audio or drawing
// backend this record is all they do; tests and the runner's expectations read it, and every event
// is also written to the debug log (debug level) in the form describe() gives.
enum class AvEventKind {
    SoundPlay,          // "sound: play 'alarm' on /Flow"
    SoundOneShot,       // "sound: one-shot 'alarm' on /Flow"
    SoundStop,          // "sound: stop 'alarm' on /Flow"
    ParticlesPlay,      // "particles: play /MainCanvas/Sparks"
    ParticlesStop,      // "particles: stop /MainCanvas/Sparks"
    LightIntensity,     // "light: intensity 0.5 on /Loot/Light"
    SnapshotTransition, // "mixer: transition to 'Muted' over 1 s"
};

struct AvEvent
{
    AvEventKind kind;
    double time = 0;   // game time of the frame
    std::string path;  // the scene object; empty for mixer events
    std::string name;  // clip or snapshot name; empty when there is none
    float value = 0;   // one-shot volume, light intensity, transition seconds
    std::string note;  // extra words for the log: "looping", "muted"
    // For an audio output: the clip started, and how loud it sounds (the source's volume times the
    // one-shot's scale; 0 when muted), and whether it loops.
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;

    bool isSound() const { return kind == AvEventKind::SoundPlay || kind == AvEventKind::SoundOneShot; }
};

class AvRecorder
{
public:
    explicit AvRecorder(Engine& e) : engine_(e) {}

    // The engine's recorder, installed on first use.
    static AvRecorder& of(Engine& e);

    // Stamps the event with the frame's game time, keeps it and writes its log line.
    void record(AvEvent e);
    const std::vector<AvEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

    // Names of the clips started (played or one-shot) from event index `from` on.
    std::vector<std::string> soundsPlayed(size_t from = 0) const;

    // Told of every event as it is recorded (an audio output plays the sounds); one at a time.
    void setListener(std::function<void(const AvEvent&)> f) { listener_ = std::move(f); }

    static std::string describe(const AvEvent& e);

private:
    Engine& engine_;
    std::vector<AvEvent> events_;
    std::function<void(const AvEvent&)> listener_;
};

} // namespace zq
