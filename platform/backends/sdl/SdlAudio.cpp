/*
 * Feeds an SDL audio device from a SoundMixer. SDL runs callback() on its own thread whenever it
 * needs samples, while onEvent() and setMasterVolume() change the same mixer from the caller's
 * thread, so they hold the device lock meanwhile. If no device opens, device_ stays 0 and these
 * calls return at once.
 */
#include "platform/backends/sdl/SdlAudio.h"

#include <SDL.h>

namespace zq {

SdlAudio::SdlAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        problem_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may run at another rate than asked. Both fields must be set before the unpausing
    // below, which starts the callback that reads them.
    rate_ = have.freq;
    channels_ = have.channels == 1 ? 1 : 2;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio()
{
    // Closing the device ends the callbacks before mixer_ is destroyed. With device_ at 0 the
    // constructor has already given back the subsystem, if it got it.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* a = static_cast<SdlAudio*>(self);
    // A frame is one sample per channel: 4096 bytes of 16-bit stereo are 4096 / (2 * 2) = 1024
    // frames.
    const size_t frames = size_t(bytes) / (sizeof(std::int16_t) * size_t(a->channels_));
    a->mixer_.mix(reinterpret_cast<std::int16_t*>(stream), frames, a->rate_, a->channels_);
}

void SdlAudio::onEvent(const AvEvent& e)
{
    if (device_ == 0)
        return;
    SDL_LockAudioDevice(device_);
    mixer_.onEvent(e);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::setMasterVolume(float v)
{
    if (device_ == 0)
        return;
    SDL_LockAudioDevice(device_);
    mixer_.setMasterVolume(v);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::setPaused(bool paused)
{
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

} // namespace zq
