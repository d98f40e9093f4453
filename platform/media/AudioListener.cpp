#include "platform/media/AudioListener.h"

#include "platform/scene/GameObject.h" // Registry.h needs it complete
#include "platform/scene/Registry.h"

namespace zq {

void AudioListener::describe(TypeInfo<AudioListener>& t) { t.doc("Where the scene is heard from."); }

} // namespace zq
