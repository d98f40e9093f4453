#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zq {

// A picture in memory: RGBA, 8 bits per channel, rows top to bottom, no padding.
class Texture
{
public:
    struct Pixel
    {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };

    // Pictures larger than this on either side are refused: a content file claiming a
    // huge size must not make us allocate gigabytes before the data turns out short.
    static constexpr int kMaxSide = 8192;

    Texture() = default;
    // Throws std::invalid_argument unless rgba holds exactly width * height * 4 bytes and
    // both sides are in 1..kMaxSide.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    // Reads a PNG or JPEG file (told apart by content, not extension); name is the file stem.
    // Throws ContentError naming the file.
    static Texture load(const std::filesystem::path& path);
    // Same for bytes already in memory; fileName is used for the name and in errors.
    static Texture decode(std::span<const std::uint8_t> bytes, const std::string& fileName);

    // Throws ContentError naming the file when it cannot be written.
    void savePng(const std::filesystem::path& path) const;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Pixel pixel(int x, int y) const;

    // Mean of every channel over all pixels, rounded; all zero for an empty texture.
    Pixel averageColor() const;
    // Area-weighted box filter, for downscaling and upscaling alike. Channels are averaged
    // independently (no alpha premultiplication). Throws std::invalid_argument for sides
    // outside 1..kMaxSide or when this texture is empty.
    Texture resized(int width, int height) const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace zq
