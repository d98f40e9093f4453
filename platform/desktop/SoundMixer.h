#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class AudioClip;
struct AvEvent;

// What an audio output plays: the voices the sound components start (from the AvRecorder's
// events), mixed into 16-bit samples at the device's rate, each at its source's volume and all at
// the mixer snapshot's volume. A source's play replaces its clip's voice, one-shots lay over it,
// a stop silences every voice of the source. Not thread-safe: an output that mixes on its own
// thread locks around both sides.
class SoundMixer
{
public:
    void onEvent(const AvEvent& e);
    void setMasterVolume(float v) { master_ = v < 0 ? 0 : v > 1 ? 1 : v; }
    float masterVolume() const { return master_; }
    void stopAll() { voices_.clear(); }
    size_t voiceCount() const { return voices_.size(); }

    // Mixes the next frames into out (interleaved, channels 1 or 2), replacing what it held.
    void mix(std::int16_t* out, size_t frames, int rate, int channels);

private:
    struct Voice
    {
        std::string source;
        bool oneShot;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        double position; // in the clip's frames
    };
    std::vector<Voice> voices_;
    float master_ = 1;
};

} // namespace zq
