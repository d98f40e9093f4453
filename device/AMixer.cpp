/*
 * Flips a mute flag on each call, then moves the engine's mixer to the matching snapshot and
 * recolours the image on the same object. Nothing is applied before the first call, so the scene's
 * mixer and image should start out matching musicMute.
 */
#include "device/AMixer.h"

#include "platform/media/AudioMixer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/ui/Image.h"

using namespace zq;

namespace {

// Turns an unset snapshot into an exception that names the field, instead of dereferencing a null
// pointer.
const AudioMixerSnapshot& snapshot(const std::shared_ptr<const AudioMixerSnapshot>& s, const char* name)
{
    if (!s)
        throw MissingReference(std::string("the snapshot ") + name + " is missing");
    return *s;
}

} // namespace

void AMixer::MusicToggle()
{
    // The state before the flip picks the branch: a muted button goes back to def and white.
    bool was = musicMute;
    musicMute = !musicMute;
    if (was) {
        AudioMixer::of(engine()).transitionTo(snapshot(def, "def"), 1.0f);
        requireComponent<Image>(gameObject(), "the image").setColor(Color{1, 1, 1, 1});
    } else {
        AudioMixer::of(engine()).transitionTo(snapshot(mMute, "mMute"), 1.0f);
        requireComponent<Image>(gameObject(), "the image").setColor(Color{1, 0, 0, 1});
    }
}

void AMixer::describe(TypeInfo<AMixer>& t)
{
    t.doc("Sound on and off for a button: moves the mixer to the muted or the normal snapshot over one "
          "second and colours the button's own image red while muted, white otherwise.");
    t.field("musicMute", &AMixer::musicMute)
        .doc("Whether the sound is muted.")
        .field("def", &AMixer::def)
        .doc("The snapshot with normal sound.")
        .field("mMute", &AMixer::mMute)
        .doc("The muted snapshot.")
        .method("MusicToggle", &AMixer::MusicToggle);
}
