/*
 * Composites colours over a floating-point pixel array and converts it to and from 8-bit textures.
 * Painting, shading and draw all end in blend, which expects coordinates already clipped to the
 * canvas. Rounding to bytes waits until toTexture, so stacked layers do not add up rounding
 * errors.
 */
#include "tools/demo_assets/Canvas.h"

namespace demo_assets {

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, fill)
{
}

void Canvas::blend(int x, int y, const Colour& c, double coverage)
{
    Colour& d = pixels_[std::size_t(y) * width_ + x];
    const double a = c.a * coverage;
    // Half-covered opaque white over opaque black: a is 0.5, outA is 0.5 + 0.5 = 1, keep is 0.5,
    // so each channel becomes 0.5.
    const double outA = a + d.a * (1.0 - a);
    // Returns before the divisions by outA below.
    if (outA <= 0.0) {
        d = Colour{0, 0, 0, 0};
        return;
    }
    const double keep = d.a * (1.0 - a);
    d.r = (c.r * a + d.r * keep) / outA;
    d.g = (c.g * a + d.g * keep) / outA;
    d.b = (c.b * a + d.b * keep) / outA;
    d.a = outA;
}

void Canvas::draw(const Canvas& other, int x, int y)
{
    for (int j = 0; j < other.height_; ++j)
        for (int i = 0; i < other.width_; ++i) {
            // Clipping pixel by pixel lets x and y be negative and other overhang any edge.
            const int tx = x + i, ty = y + j;
            if (tx >= 0 && ty >= 0 && tx < width_ && ty < height_)
                blend(tx, ty, other.at(i, j), 1.0);
        }
}

namespace {

std::uint8_t toByte(double v)
{
    const double c = v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
    // Adding 0.5 before floor rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
    return static_cast<std::uint8_t>(std::floor(c * 255.0 + 0.5));
}

} // namespace

zq::Texture Canvas::toTexture(const std::string& name) const
{
    std::vector<std::uint8_t> rgba(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Colour& c = pixels_[i];
        // Fully transparent pixels carry no colour, so their bytes do not depend on how they
        // got there.
        const bool clear = toByte(c.a) == 0;
        rgba[i * 4 + 0] = clear ? 0 : toByte(c.r);
        rgba[i * 4 + 1] = clear ? 0 : toByte(c.g);
        rgba[i * 4 + 2] = clear ? 0 : toByte(c.b);
        rgba[i * 4 + 3] = toByte(c.a);
    }
    return zq::Texture(name, width_, height_, std::move(rgba));
}

Canvas Canvas::fromTexture(const zq::Texture& t)
{
    Canvas c(t.width(), t.height());
    const auto& px = t.pixels();
    for (std::size_t i = 0; i < c.pixels_.size(); ++i)
        c.pixels_[i] =
            Colour{px[i * 4] / 255.0, px[i * 4 + 1] / 255.0, px[i * 4 + 2] / 255.0, px[i * 4 + 3] / 255.0};
    return c;
}

} // namespace demo_assets
