#pragma once

#include "platform/scene/Component.h"

namespace zq {

template <class T> class TypeInfo;

// Where the scene is heard from (normally the camera's object). Sound is not placed in space, so
// the listener has no settings; scenes carry one, and an audio output would mix for it.
class AudioListener : public Component
{
public:
    static void describe(TypeInfo<AudioListener>& t);
};

} // namespace zq
