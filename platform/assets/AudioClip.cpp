/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. load reads the file and hands the
 * bytes to decodeWav, which walks the chunks, lets parseFmt check and resolve the format, and only
 * remembers where the sample data lies. Conversion waits until the walk is over, so the fmt and
 * data chunks may come in either order, and the constructor then checks the result once more.
 * Content problems go through failContent with the file name, while bad constructor arguments
 * throw std::invalid_argument.
 */
#include "platform/assets/AudioClip.h"

#include "platform/core/ContentFile.h"
#include "platform/core/ContentError.h"
#include "platform/core/BitCast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace zq {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xfffe;

std::uint16_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const std::uint8_t* p)
{
    // Each byte is widened before the shift: as an int, a top byte of 0x80 or more would be
    // shifted into the sign bit. The bytes 44 ac 00 00 give 0xac44, which is 44100.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// Chunk ids come from the file and may be garbage: keep the message printable.
std::string chunkName(const std::uint8_t* p)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += (p[i] >= 0x20 && p[i] < 0x7f) ? static_cast<char>(p[i]) : '?';
    return "'" + s + "'";
}

struct WavFormat
{
    std::uint16_t format = 0; // 1 or 3 once resolved from an extensible header
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

WavFormat parseFmt(const std::uint8_t* p, std::uint32_t size, const std::string& file)
{
    if (size < 16)
        failContent(file, "WAV: fmt chunk too short");
    WavFormat f;
    f.format = le16(p);
    f.channels = le16(p + 2);
    const std::uint32_t rate = le32(p + 4);
    // The fields at offsets 8 to 13 are not read; convert works out the frame size from bits and
    // channels instead.
    f.bits = le16(p + 14);
    if (f.format == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then a GUID whose first two bytes are the format.
        if (size < 40 || le16(p + 16) < 22)
            failContent(file, "WAV: extensible fmt chunk too short");
        // Offset 24 is 16 bytes of base fields, 2 of cbSize, 2 of valid bits and 4 of channel
        // mask. f.bits stays the value read above; the valid bits field is not used.
        f.format = le16(p + 24);
    }
    const bool supported = (f.format == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)) ||
                           (f.format == kFormatFloat && f.bits == 32);
    if (!supported)
        failContent(file, "WAV: unsupported format " + std::to_string(f.format) + " with " + std::to_string(f.bits) +
                       " bits");
    if (f.channels != 1 && f.channels != 2)
        failContent(file, "WAV: " + std::to_string(f.channels) + " channels, only mono or stereo is supported");
    if (rate == 0 || rate > static_cast<std::uint32_t>(AudioClip::kMaxSampleRate))
        failContent(file, "WAV: sample rate " + std::to_string(rate) + " is outside 1.." +
                       std::to_string(AudioClip::kMaxSampleRate));
    f.sampleRate = static_cast<int>(rate);
    return f;
}

std::int16_t floatToPcm16(float v)
{
    // Tested before the clamp, which would let NaN through to lround, where the result is
    // unspecified.
    if (!(v == v)) // NaN
        return 0;
    v = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives
    // 16384.
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

std::vector<std::int16_t> convert(const WavFormat& f, const std::uint8_t* data, std::size_t size)
{
    const std::size_t bytesPerSample = static_cast<std::size_t>(f.bits) / 8;
    // parseFmt accepts no depth below 8 bits and no zero channels, so this is never 0. For 16-bit
    // stereo it is 4, and 10 bytes of data give 2 frames, 4 samples.
    const std::size_t frameSize = bytesPerSample * f.channels;
    // A partial frame at the end is dropped: it cannot be played as a frame anyway.
    const std::size_t count = size / frameSize * f.channels;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * bytesPerSample;
        switch (f.bits) {
        case 8: // unsigned, 128 is silence
            out[i] = static_cast<std::int16_t>((int(p[0]) - 128) * 256);
            break;
        case 16:
            out[i] = static_cast<std::int16_t>(le16(p));
            break;
        case 24: // keep the top 16 bits
            // The lowest byte comes first and is skipped: 56 34 12 stands for 0x123456 and becomes
            // 0x1234.
            out[i] = static_cast<std::int16_t>(le16(p + 1));
            break;
        case 32:
            if (f.format == kFormatFloat)
                out[i] = floatToPcm16(bitCast<float>(le32(p)));
            else
                out[i] = static_cast<std::int16_t>(le16(p + 2));
            break;
        }
    }
    return out;
}

} // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples))
{
    // Must run before the modulo below, which relies on channels not being 0. That check reads
    // samples_ because the parameter has been moved from.
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("AudioClip: " + std::to_string(channels) + " channels, expected 1 or 2");
    if (sampleRate < 1 || sampleRate > kMaxSampleRate)
        throw std::invalid_argument("AudioClip: sample rate " + std::to_string(sampleRate) + " out of range");
    if (samples_.size() % channels != 0)
        throw std::invalid_argument("AudioClip: sample count is not a whole number of frames");
}

AudioClip AudioClip::load(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = readContentFile(path);
    return decodeWav(bytes, path.string());
}

AudioClip AudioClip::decodeWav(std::span<const std::uint8_t> bytes, const std::string& fileName)
{
    const std::uint8_t* base = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(base, "RIFF", 4) != 0 || std::memcmp(base + 8, "WAVE", 4) != 0)
        failContent(fileName, "not a WAV file");

    // The RIFF size field is ignored: writers often get it wrong, and the chunks carry their own sizes.
    std::optional<WavFormat> format;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // pos never passes size, so the subtraction cannot wrap. Fewer than 8 leftover bytes cannot
    // hold a chunk header and are ignored.
    while (size - pos >= 8) {
        const std::uint8_t* header = base + pos;
        const std::uint32_t chunkSize = le32(header + 4);
        pos += 8;
        const bool isFmt = std::memcmp(header, "fmt ", 4) == 0;
        const bool isData = std::memcmp(header, "data", 4) == 0;
        if (chunkSize > size - pos) {
            if (isFmt)
                failContent(fileName, "WAV: truncated fmt chunk");
            if (isData)
                failContent(fileName, "WAV: truncated data chunk");
            if (format && data)
                break; // damaged trailing metadata does not spoil the sound
            failContent(fileName, "WAV: truncated " + chunkName(header) + " chunk");
        }
        if (isFmt) {
            if (format)
                failContent(fileName, "WAV: more than one fmt chunk");
            format = parseFmt(base + pos, chunkSize, fileName);
        } else if (isData) {
            if (data)
                failContent(fileName, "WAV: more than one data chunk");
            // A chunk of size 0 still sets the pointer, so an empty data chunk counts as present
            // and yields a clip with no frames.
            data = base + pos;
            dataSize = chunkSize;
        }
        // Chunks are padded to an even size; the pad byte may be missing after the last one.
        pos += chunkSize;
        // A 5-byte chunk whose body starts at 20 ends at 25, and the next header is at 26.
        if (chunkSize % 2 != 0 && pos < size)
            ++pos;
    }
    if (!format)
        failContent(fileName, "WAV: no fmt chunk");
    if (!data)
        failContent(fileName, "WAV: no data chunk");

    return AudioClip(std::filesystem::path(fileName).stem().string(), format->channels, format->sampleRate,
                     convert(*format, data, dataSize));
}

} // namespace zq
