#pragma once

#include "platform/assets/AudioMixerSnapshot.h"

#include <string>

namespace zq {

class Engine;

// The game's mixer: which snapshot is in effect and the transition towards another one. A
// transition runs in game time; until it ends the previous snapshot still counts as current.
// Without an audio output the mixer only keeps this state, and each transition is recorded by the
// AvRecorder.
class AudioMixer
{
public:
    explicit AudioMixer(Engine& e) : engine_(e) {}

    // The engine's mixer, installed on first use.
    static AudioMixer& of(Engine& e);

    // Starts moving to the snapshot over that many seconds (0 or less: at once). A transition in
    // progress is replaced; the snapshot it was leaving stays the current one until the new one ends.
    void transitionTo(const AudioMixerSnapshot& s, float seconds);

    // The snapshot reached: the target once its transition has ended, before that the one left.
    // Empty before any transition (the mixer's own default).
    const std::string& currentSnapshot() const;
    const std::string& targetSnapshot() const { return target_; }
    // Game time at which the latest transition ends.
    double transitionEnd() const { return end_; }
    bool inTransition() const;
    // The volume everything sounds at now: the snapshots' volumes, moving evenly from the one in
    // effect when the transition began to the target's over the transition; 1 before any.
    float volume() const;

private:
    Engine& engine_;
    std::string previous_;
    std::string target_;
    double start_ = 0, end_ = 0;
    float fromVolume_ = 1, toVolume_ = 1;
};

} // namespace zq
