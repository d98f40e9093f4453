#pragma once

#include "platform/desktop/SoundMixer.h"

#include <cstdint>
#include <string>

namespace zq {

struct AvEvent;

// The sound of a desktop window: an SDL2 audio device that plays what the SoundMixer holds. When
// no device can be opened the game stays silent (the sounds are still recorded, as headless).
class SdlAudio
{
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return device_ != 0; }
    // Why no device could be opened; empty when one is.
    const std::string& problem() const { return problem_; }

    void onEvent(const AvEvent& e);
    void setMasterVolume(float v);
    // While paused the device is silent and the voices keep their place.
    void setPaused(bool paused);

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    SoundMixer mixer_;
    std::uint32_t device_ = 0;
    int rate_ = 44100, channels_ = 2;
    std::string problem_;
};

} // namespace zq
