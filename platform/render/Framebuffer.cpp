/*
 * Sizes the pixel store and fills it, four bytes a pixel in the order r, g, b, a. A fill before
 * the first resize does nothing, as there are no pixels yet; clear is clearRows over the full
 * height.
 */
#include "platform/render/Framebuffer.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace zq {

void Framebuffer::resize(int width, int height)
{
    if (width < 1 || height < 1)
        throw std::invalid_argument("Framebuffer: size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is not a picture");
    // The same size keeps the old picture; only a new size zeroes the pixels.
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

void Framebuffer::clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    clearRows(0, height_, r, g, b, a);
}

void Framebuffer::clearRows(int y0, int y1, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    // Rows run from y0 up to but not including y1, cut to the picture: -5 to 20 fills rows 0 to
    // 19.
    y0 = std::max(y0, 0);
    y1 = std::min(y1, height_);
    if (pixels_.empty() || y0 >= y1)
        return;
    std::uint8_t* p = row(y0);
    const std::size_t size = static_cast<std::size_t>(y1 - y0) * pitch();
    if (r == g && g == b && b == a) {
        std::memset(p, r, size); // see-through black: the scratch canvases' clear, and the page's
        return;
    }
    // Fill one row, then copy it down: memcpy runs at memory speed.
    const std::uint8_t first[4] = {r, g, b, a};
    for (int x = 0; x < width_; ++x)
        std::memcpy(p + x * 4, first, 4);
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(row(y), p, pitch());
}

} // namespace zq
