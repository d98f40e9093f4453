#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq {

// The picture of one frame: RGBA, 8 bits per channel, rows top to bottom with no padding (the
// byte order of Texture, and of a window texture in ABGR8888 on a little-endian machine).
// Screen coordinates elsewhere grow upwards; row 0 here is the top of the screen.
class Framebuffer
{
public:
    Framebuffer() = default;
    Framebuffer(int width, int height) { resize(width, height); }

    // Keeps nothing of the old picture when the size changes.
    void resize(int width, int height);
    void clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    // The rows y0 <= y < y1 only (clamped to the picture).
    void clearRows(int y0, int y1, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Bytes of one row.
    std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }
    std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * pitch(); }
    const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * pitch(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace zq
