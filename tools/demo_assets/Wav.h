#pragma once

#include "platform/assets/AudioClip.h"

#include <cstdint>
#include <vector>

namespace demo_assets {

// A canonical 44-byte-header RIFF/WAVE file of 16-bit PCM, the form AudioClip::load reads.
std::vector<std::uint8_t> encodeWav(const zq::AudioClip& clip);

} // namespace demo_assets
