#pragma once

#include "platform/scene/Component.h"

#include <memory>

namespace zq {
class AudioMixerSnapshot;
template <class T> class TypeInfo;
} // namespace zq

// Sound on and off for a button: moves the mixer to the muted or the normal snapshot over one
// second and colours the button's own image red while muted, white otherwise.
class AMixer : public zq::Component
{
public:
    bool musicMute = false;
    std::shared_ptr<const zq::AudioMixerSnapshot> def;   // normal sound
    std::shared_ptr<const zq::AudioMixerSnapshot> mMute; // muted

    void MusicToggle();

    static void describe(zq::TypeInfo<AMixer>& t);
};
