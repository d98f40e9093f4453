/*
 * Fades the volume between snapshots without any per-frame update: a transition stores its start,
 * end and both volumes, and the queries work out the answer from the engine's time.
 */
#include "platform/media/AudioMixer.h"

#include "platform/media/AvRecorder.h"
#include "platform/scene/Engine.h"

namespace zq {

AudioMixer& AudioMixer::of(Engine& e)
{
    if (AudioMixer* m = e.findService<AudioMixer>())
        return *m;
    return e.installService(std::make_shared<AudioMixer>(e));
}

void AudioMixer::transitionTo(const AudioMixerSnapshot& s, float seconds)
{
    if (seconds < 0)
        seconds = 0;
    // The current volume and snapshot are read before the fields they depend on are overwritten.
    // Interrupting a fade from 1 to 0 halfway therefore starts the new one at 0.5, with no jump.
    fromVolume_ = volume();
    toVolume_ = s.volume();
    previous_ = currentSnapshot();
    target_ = s.name();
    start_ = engine_.time();
    end_ = start_ + seconds;

    AvEvent e;
    e.kind = AvEventKind::SnapshotTransition;
    e.name = s.name();
    e.value = seconds;
    AvRecorder::of(engine_).record(std::move(e));
}

// Frame times are sums of steps; a transition due at this frame's time has ended.
bool AudioMixer::inTransition() const { return engine_.time() < end_ - 1e-9; }

float AudioMixer::volume() const
{
    if (!inTransition() || end_ <= start_)
        return toVolume_;
    double t = (engine_.time() - start_) / (end_ - start_);
    return fromVolume_ + (toVolume_ - fromVolume_) * static_cast<float>(t < 0 ? 0 : t);
}

const std::string& AudioMixer::currentSnapshot() const { return inTransition() ? previous_ : target_; }

void AudioMixerSnapshot::transitionTo(float seconds) const { AudioMixer::of(Engine::current()).transitionTo(*this, seconds); }

} // namespace zq
