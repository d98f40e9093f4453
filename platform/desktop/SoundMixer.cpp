/*
 * Keeps a list of playing voices, changed by sound events and added together into 16-bit output by
 * mix(). Each voice remembers its position in clip frames, so successive mix() calls continue
 * where the last one stopped.
 */
#include "platform/desktop/SoundMixer.h"

#include "platform/assets/AudioClip.h"
#include "platform/media/AvRecorder.h"

#include <algorithm>
#include <cmath>

namespace zq {

void SoundMixer::onEvent(const AvEvent& e)
{
    switch (e.kind) {
    case AvEventKind::SoundPlay:
        // A source has one ordinary voice at a time, so playing again restarts it; its one-shots
        // ring on until they end or a stop removes them.
        std::erase_if(voices_, [&](const Voice& v) { return v.source == e.path && !v.oneShot; });
        break;
    case AvEventKind::SoundOneShot:
        break;
    case AvEventKind::SoundStop:
        std::erase_if(voices_, [&](const Voice& v) { return v.source == e.path; });
        return;
    default:
        return;
    }
    if (!e.clip || e.clip->frames() == 0)
        return;
    voices_.push_back({e.path, e.kind == AvEventKind::SoundOneShot, e.clip, e.volume, e.loop, 0.0});
}

// The output is interleaved and must hold frames times the clamped channel count.
void SoundMixer::mix(std::int16_t* out, size_t frames, int rate, int channels)
{
    channels = std::clamp(channels, 1, 2);
    std::vector<float> acc(frames * size_t(channels), 0.0f);
    for (Voice& v : voices_) {
        const AudioClip& c = *v.clip;
        const auto& s = c.samples();
        const size_t n = c.frames();
        const int cc = c.channels();
        // Clip frames per output frame: a 22050 Hz clip at 44100 Hz moves on by 0.5.
        const double step = double(c.sampleRate()) / double(std::max(1, rate));
        const float gain = v.volume * master_ / 32768.0f;
        for (size_t f = 0; f < frames; ++f) {
            if (v.position >= double(n)) {
                if (!v.loop)
                    break;
                // Keeps the fraction, so a loop stays in time: 100.5 in a 100-frame clip becomes
                // 0.5.
                v.position = std::fmod(v.position, double(n));
            }
            // Linear interpolation between the clip's frames.
            const size_t i = size_t(v.position);
            // The last frame blends into the first when looping, otherwise into itself, so no read
            // passes the end.
            const size_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
            const float t = float(v.position - double(i));
            for (int ch = 0; ch < channels; ++ch) {
                const int sc = std::min(ch, cc - 1);
                const float a = s[i * size_t(cc) + size_t(sc)], b = s[j * size_t(cc) + size_t(sc)];
                // A stereo clip on a mono output is the mean of its sides.
                float value = a + (b - a) * t;
                if (channels == 1 && cc == 2) {
                    const float a2 = s[i * 2 + 1], b2 = s[j * 2 + 1];
                    value = (value + a2 + (b2 - a2) * t) * 0.5f;
                }
                acc[f * size_t(channels) + size_t(ch)] += value * gain;
            }
            v.position += step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= double(v.clip->frames()); });
    // The upper limit keeps full scale at 32767, as 32768 would not fit in 16 bits.
    for (size_t k = 0; k < acc.size(); ++k)
        out[k] = std::int16_t(std::lround(std::clamp(acc[k], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
}

} // namespace zq
