#pragma once

#include "platform/assets/Texture.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zq {

// How a picture is written to PNG. The defaults are the fast settings used for screen captures:
// zlib level 1 and the UP filter on every row take a fraction of the time of libpng's own
// defaults (level 6, filter chosen per row) for files somewhat larger. UP rather than SUB: on a
// capture of the demo's busiest screen it gives a file 7.5 % smaller, and is no slower
// (bench/render.cpp measures the three).
struct PngOptions
{
    enum class Channels
    {
        Auto, // RGB when every pixel is opaque, else RGBA
        Rgb,  // alpha dropped
        Rgba
    };
    enum class Filter
    {
        Sub,      // each byte less the one to its left
        Up,       // each byte less the one above it
        PerRow,   // libpng chooses a filter per row (its default)
    };
    Channels channels = Channels::Auto;
    int compressionLevel = 1; // 0..9; -1 for zlib's default
    Filter filter = Filter::Up;

    // libpng's and zlib's own defaults, to compare against.
    static PngOptions libpngDefaults() { return {Channels::Auto, -1, Filter::PerRow}; }
};

// The picture as PNG bytes. Throws std::invalid_argument for an empty texture and
// std::runtime_error when libpng fails.
std::vector<std::uint8_t> encodePng(const Texture& picture, const PngOptions& options = {});

// Writes the PNG to path through a temporary file in the same folder renamed over it, so a
// reader never sees half a file. Throws ContentError naming the file when it cannot be written.
void writePng(const Texture& picture, const std::filesystem::path& path, const PngOptions& options = {});
// The same for a picture already encoded (encodePng's bytes).
void writePngBytes(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path);

} // namespace zq
