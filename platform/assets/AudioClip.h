#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zq {

// A sound in memory: 16-bit signed PCM, channels interleaved (left, right for stereo).
class AudioClip
{
public:
    static constexpr int kMaxSampleRate = 768000;

    AudioClip() = default;
    // Throws std::invalid_argument unless channels is 1 or 2, sampleRate is in 1..kMaxSampleRate
    // and samples holds whole frames.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    // Reads a WAV file: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo,
    // plain or extensible format; other chunks are skipped. Name is the file stem.
    // Throws ContentError naming the file.
    static AudioClip load(const std::filesystem::path& path);
    // Same for bytes already in memory; fileName is used for the name and in errors.
    static AudioClip decodeWav(std::span<const std::uint8_t> bytes, const std::string& fileName);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return channels_ == 0 ? 0 : samples_.size() / channels_; }
    double lengthSeconds() const { return sampleRate_ == 0 ? 0.0 : double(frames()) / sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::vector<std::int16_t> samples_;
};

} // namespace zq
