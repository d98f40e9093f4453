#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zq {

// A picture in memory: RGBA, 8 bits per channel, rows top to bottom, no padding.
//
// A picture read from a file keeps the file's bytes and decodes its pixels on the first call
// that reads them (pixels, pixel, averageColor, resized, savePng), once: a headless run draws
// nothing, so most pictures are never decoded. Loading checks the file's header only, so a file
// whose data is damaged loads and then throws ContentError, naming the file, on that first read;
// from a hook, the engine's failure dispatcher logs it there. verify() finds such files up front.
// The first read is safe from several threads; copies share the decoded pixels.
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

    // Reads a PNG, JPEG or GIF file (told apart by content, not extension; a GIF gives its first
    // frame); name is the file stem.
    // Throws ContentError naming the file when it is not one or its header is bad; the pixels
    // are decoded later (see above).
    static Texture load(const std::filesystem::path& path);
    // Same for bytes already in memory; fileName is used for the name and in errors.
    static Texture decode(std::span<const std::uint8_t> bytes, const std::string& fileName);

    // Decodes the whole picture into a temporary and drops it again, so that damaged data is
    // found without keeping the pixels. Throws ContentError naming the file.
    void verify() const;
    // Whether the pixels are in memory: always for a texture made from pixels or empty.
    bool decoded() const;

    // Throws ContentError naming the file when it cannot be written.
    void savePng(const std::filesystem::path& path) const;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    const std::vector<std::uint8_t>& pixels() const;
    Pixel pixel(int x, int y) const;

    // Mean of every channel over all pixels, rounded; all zero for an empty texture.
    Pixel averageColor() const;
    // Area-weighted box filter, for downscaling and upscaling alike. Channels are averaged
    // independently (no alpha premultiplication). Throws std::invalid_argument for sides
    // outside 1..kMaxSide or when this texture is empty.
    Texture resized(int width, int height) const;

private:
    struct Encoded; // a file's bytes and, once read, its pixels

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;  // made from pixels in code
    std::shared_ptr<Encoded> encoded_; // read from a file; shared by copies
};

} // namespace zq
