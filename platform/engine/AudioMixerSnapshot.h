#pragma once

#include <string>

namespace zq {

// A named mixer setting the audio service can switch to ("Paused", "Normal").
class AudioMixerSnapshot
{
public:
    explicit AudioMixerSnapshot(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // Moves the current engine's mixer to this snapshot over that many seconds of game time.
    void transitionTo(float seconds) const;

private:
    std::string name_;
};

} // namespace zq
