#pragma once

#include <string>

namespace zq {

// A named mixer setting the audio service can switch to ("Paused", "Normal"), with the volume
// that everything sounds at under it (0..1). Written in a scene as its name (volume 1) or as
// {"name": "Muted", "volume": 0}.
class AudioMixerSnapshot
{
public:
    explicit AudioMixerSnapshot(std::string name = {}, float volume = 1)
        : name_(std::move(name)), volume_(volume < 0 ? 0 : volume > 1 ? 1 : volume)
    {
    }
    const std::string& name() const { return name_; }
    float volume() const { return volume_; }
    // Moves the current engine's mixer to this snapshot over that many seconds of game time.
    void transitionTo(float seconds) const;

private:
    std::string name_;
    float volume_;
};

} // namespace zq
