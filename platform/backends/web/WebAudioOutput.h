#pragma once

#include <map>
#include <memory>

namespace zq {

class AudioClip;
struct AvEvent;

// The sound of a browser page: Web Audio plays what the sound components start (the AvRecorder's
// events), with the same voices as the desktop's mixer: a source's play replaces its clip's voice,
// one-shots lay over it, a stop silences every voice of the source; each at its source's volume,
// all at the mixer snapshot's. A clip goes to the page once, as an audio buffer. The page's
// script (web/device.js) keeps the audio context, which browsers start only at the player's
// first tap: until then sounds are not heard (a looping one starts with the tap).
class WebAudioOutput
{
public:
    WebAudioOutput();

    void onEvent(const AvEvent& e);
    void setMasterVolume(float v);
    // While paused (the page hidden) the context is suspended and the voices keep their place.
    void setPaused(bool paused);

private:
    int clipId(const std::shared_ptr<const AudioClip>& clip);

    // Held so that an address is not reused for another clip while the page keeps its buffer.
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, int>> clips_;
    int nextClip_ = 1;
    float master_ = -1;
    bool paused_ = false;
};

} // namespace zq
