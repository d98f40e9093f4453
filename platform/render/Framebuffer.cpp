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
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

void Framebuffer::clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    if (pixels_.empty())
        return;
    std::uint8_t* p = pixels_.data();
    const std::size_t size = pixels_.size();
    if (r == g && g == b && b == a) {
        std::memset(p, r, size); // see-through black: the scratch canvases' clear, and the page's
        return;
    }
    // Fill one row, then copy it down: memcpy runs at memory speed.
    const std::uint8_t first[4] = {r, g, b, a};
    for (int x = 0; x < width_; ++x)
        std::memcpy(p + x * 4, first, 4);
    for (int y = 1; y < height_; ++y)
        std::memcpy(row(y), p, pitch());
}

} // namespace zq
