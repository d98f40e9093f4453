/*
 * Keeps a play state from a flag and a start time instead of counting down. Whether a timed play
 * has ended is worked out from the engine's clock on each question, so nothing has to run per
 * frame. Starts and stops pass through play and stop, which record an event only when the state
 * really changes.
 */
#include "platform/media/ParticleSystem.h"

#include "platform/media/AvRecorder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace zq {

void ParticleSystem::describe(TypeInfo<ParticleSystem>& t)
{
    t.field("duration", &ParticleSystem::duration_)
        .doc("Seconds of game time one play lasts.")
        .field("looping", &ParticleSystem::looping_)
        .doc("Plays until stopped instead of for its duration.")
        .field("playOnAwake", &ParticleSystem::playOnAwake_)
        .doc("Starts playing when its object first becomes active.")
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stop)
        .doc("A particle effect that plays for its duration, or until stopped when looping.");
}

bool ParticleSystem::running() const
{
    // playing_ stays true after a timed play runs out; only this comparison ends it.
    return playing_ && (looping_ || engine().time() < startedAt_ + duration_ - kTimeSlack);
}

bool ParticleSystem::isPlaying() const { return isActiveAndEnabled() && running(); }

void ParticleSystem::setLooping(bool l)
{
    if (looping_ && !l && running()) {
        // The cycle in progress runs to its end.
        double t = engine().time() - startedAt_;
        // With duration 5, started at 10 and now 22, two whole cycles have passed, so the start
        // moves to 20 and the play ends at 25. A zero duration must not reach the division.
        if (duration_ > 0)
            startedAt_ += duration_ * static_cast<long long>(t / duration_);
    }
    looping_ = l;
}

void ParticleSystem::record(bool started)
{
    AvEvent e;
    e.kind = started ? AvEventKind::ParticlesPlay : AvEventKind::ParticlesStop;
    e.path = gameObject().path();
    AvRecorder::of(engine()).record(std::move(e));
}

void ParticleSystem::play()
{
    if (!isActiveAndEnabled()) {
        engine().log().warning("particles: cannot play " + gameObject().path() + ": its object is hidden");
        return;
    }
    if (running())
        return;
    playing_ = true;
    startedAt_ = engine().time();
    record(true);
}

void ParticleSystem::stop()
{
    // Read before the flag is cleared; a play that already ran out records no stop.
    bool was = running();
    playing_ = false;
    if (was)
        record(false);
}

void ParticleSystem::onEnable()
{
    if (playOnAwake_)
        play();
}

void ParticleSystem::onDisable() { stop(); }

} // namespace zq
