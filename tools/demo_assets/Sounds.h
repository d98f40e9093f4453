#pragma once

#include "platform/assets/AudioClip.h"

namespace demo_assets {

inline constexpr int kSampleRate = 22050;

// Two alternating beeps, repeated: the step timer running out.
zq::AudioClip makeTimerAlarm();
// Rising bell chimes for reaching goal 1, 2 or 3; each one longer and brighter than the last.
zq::AudioClip makeGoalChime(int goal);
// A quick glittering run upwards: a sign was found.
zq::AudioClip makeFoundSparkle();

} // namespace demo_assets
