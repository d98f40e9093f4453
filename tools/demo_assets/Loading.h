#pragma once

#include "platform/assets/AudioClip.h"
#include "platform/assets/Texture.h"

namespace demo_assets {

// The loading screen's title picture: the town hall at night with its stopped clock and the key
// in three parts.
zq::Texture makeTitlePicture(const zq::Texture& clockFace);
// The final artefact's loot drop: a soft golden glow, and the whole key.
zq::Texture makeLootGlow();
zq::Texture makeLootKey();
// The loot drop's looping hum: a low chord with a slow shimmer, seamless end to start.
zq::AudioClip makeLootLoop();

} // namespace demo_assets
