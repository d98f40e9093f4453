#include "platform/engine/AudioListener.h"

#include "platform/engine/GameObject.h" // Registry.h needs it complete
#include "platform/engine/Registry.h"

namespace zq {

void AudioListener::describe(TypeInfo<AudioListener>& t) { t.doc("Where the scene is heard from."); }

} // namespace zq
