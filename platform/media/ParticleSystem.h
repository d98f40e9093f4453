#pragma once

#include "platform/scene/Component.h"

namespace zq {

template <class T> class TypeInfo;

// A particle effect. Nothing is simulated or drawn yet: the system knows whether it is playing,
// which is what the game asks, and what it does is recorded by the AvRecorder. A system plays for
// `duration` seconds of game time, or until stopped when looping. Hiding its object (or disabling
// it) stops it; with playOnAwake it starts each time it becomes active.
class ParticleSystem : public Component
{
public:
    static void describe(TypeInfo<ParticleSystem>& t);

    float duration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }
    bool looping() const { return looping_; }
    void setLooping(bool l);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }

    // Starts the effect; a playing one goes on. Ignored while the object is hidden.
    void play();
    void stop();
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;

private:
    bool running() const;
    void record(bool started);

    float duration_ = 5;
    bool looping_ = true;
    bool playOnAwake_ = true;

    bool playing_ = false;
    double startedAt_ = 0;
};

} // namespace zq
