#pragma once

#include <string>

namespace zq {

// A named mixer setting the audio service can switch to ("Paused", "Normal").
class AudioMixerSnapshot
{
public:
    explicit AudioMixerSnapshot(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace zq
