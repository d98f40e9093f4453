/*
 * Turns sound events into calls on the page's audio object, with sources told apart by their path.
 * A clip's samples cross over once under a number, and later plays send just that number. Master
 * volume and pause are forwarded only when they change.
 */
#include "platform/backends/web/WebAudioOutput.h"

#include "platform/assets/AudioClip.h"
#include "platform/media/AvRecorder.h"

#include <emscripten.h>

#include <cstdint>

// clang-format off
EM_JS(int, zq_audio_init, (), { return window.zqDevice && window.zqDevice.audio.init() ? 1 : 0; });
// The pointer is a byte address, so halving it gives the index among 16-bit samples: 4096 becomes
// 2048. subarray gives a view of the program's memory, not a copy.
EM_JS(void, zq_audio_clip, (int id, int channels, int rate, const std::int16_t* samples, int count), {
  window.zqDevice.audio.clip(id, channels, rate, HEAP16.subarray(samples >> 1, (samples >> 1) + count));
});
EM_JS(void, zq_audio_play, (const char* source, int clip, float volume, int loop, int oneShot), {
  window.zqDevice.audio.play(UTF8ToString(source), clip, volume, !!loop, !!oneShot);
});
EM_JS(void, zq_audio_stop, (const char* source), { window.zqDevice.audio.stop(UTF8ToString(source)); });
EM_JS(void, zq_audio_volume, (float v), { window.zqDevice.audio.volume(v); });
EM_JS(void, zq_audio_pause, (int paused), { window.zqDevice.audio.pause(!!paused); });
// clang-format on

namespace zq {

WebAudioOutput::WebAudioOutput()
{
    zq_audio_init();
}

int WebAudioOutput::clipId(const std::shared_ptr<const AudioClip>& clip)
{
    auto it = clips_.find(clip.get());
    if (it != clips_.end())
        return it->second.second;
    const int id = nextClip_++;
    zq_audio_clip(id, clip->channels(), clip->sampleRate(), clip->samples().data(),
                  static_cast<int>(clip->samples().size()));
    // The pointer is stored beside the number because the key is a bare address: while the clip is
    // held, no other clip can take that address and be given its number.
    clips_.emplace(clip.get(), std::make_pair(clip, id));
    return id;
}

void WebAudioOutput::onEvent(const AvEvent& e)
{
    switch (e.kind) {
    case AvEventKind::SoundPlay:
    case AvEventKind::SoundOneShot:
        if (!e.clip || e.clip->frames() == 0) {
            if (e.kind == AvEventKind::SoundPlay)
                zq_audio_play(e.path.c_str(), 0, 0, 0, 0); // still ends the source's voice
            return;
        }
        zq_audio_play(e.path.c_str(), clipId(e.clip), e.volume, e.loop ? 1 : 0,
                      e.kind == AvEventKind::SoundOneShot ? 1 : 0);
        return;
    case AvEventKind::SoundStop:
        zq_audio_stop(e.path.c_str());
        return;
    default:
        return;
    }
}

void WebAudioOutput::setMasterVolume(float v)
{
    // Clamping comes before the comparison, so 1.5 followed by 2 reaches the page once, as 1.
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    if (v == master_)
        return;
    master_ = v;
    zq_audio_volume(v);
}

void WebAudioOutput::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    zq_audio_pause(paused ? 1 : 0);
}

} // namespace zq
