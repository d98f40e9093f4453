/*
 * Serialises an audio clip into an in-memory WAV file: encodeWav appends the RIFF, fmt and data
 * chunks through two helpers, one for four-character tags and one for little-endian integers, so
 * the order of the calls is the byte layout.
 */
#include "tools/demo_assets/Wav.h"

#include <string_view>

namespace demo_assets {

namespace {

void put(std::vector<std::uint8_t>& out, std::string_view tag)
{
    out.insert(out.end(), tag.begin(), tag.end());
}

void le(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

std::vector<std::uint8_t> encodeWav(const zq::AudioClip& clip)
{
    const std::uint32_t dataBytes = std::uint32_t(clip.samples().size() * 2);
    const std::uint32_t channels = std::uint32_t(clip.channels()), rate = std::uint32_t(clip.sampleRate());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, plus the
    // samples.
    le(out, 36 + dataBytes, 4);
    put(out, "WAVE");
    put(out, "fmt ");
    le(out, 16, 4);
    le(out, 1, 2); // integer PCM
    le(out, channels, 2);
    le(out, rate, 4);
    le(out, rate * channels * 2, 4); // bytes per second
    le(out, channels * 2, 2);        // bytes per frame
    le(out, 16, 2);
    put(out, "data");
    le(out, dataBytes, 4);
    for (std::int16_t s : clip.samples())
        le(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

} // namespace demo_assets
