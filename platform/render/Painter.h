#pragma once

#include "platform/core/Math.h"
#include "platform/assets/Texture.h"
#include "platform/render/Framebuffer.h"

#include <cstdint>

namespace zq {

// A box of framebuffer pixels: x0 <= x < x1, y0 <= y < y1, row 0 at the top.
struct PixelBox
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox intersect(const PixelBox& o) const
    {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // The smallest box holding both (an empty one adds nothing).
    PixelBox unite(const PixelBox& o) const
    {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// A colour as 0..255 integers, straight (not premultiplied) alpha.
struct Rgba8
{
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    static Rgba8 from(Color c);
};

// 2D drawing into a framebuffer, clipped to a box, with "over" blending (the framebuffer stays
// opaque where it was). Areas are in framebuffer pixels, y down; fractional edges snap to the
// pixel whose centre they cover.
class Painter
{
public:
    explicit Painter(Framebuffer& fb) : fb_(fb), clip_{0, 0, fb.width(), fb.height()} {}

    Framebuffer& framebuffer() { return fb_; }
    const PixelBox& clip() const { return clip_; }
    void setClip(PixelBox c) { clip_ = c.intersect({0, 0, fb_.width(), fb_.height()}); }

    // The pixels whose centres lie inside the area (left, top, right, bottom).
    static PixelBox coverage(float left, float top, float right, float bottom);

    void fill(float left, float top, float right, float bottom, Color c);
    // The part src of the texture (texel units, may be fractional, may run past the texture,
    // which then repeats) stretched over the area, multiplied by tint. Nearest-texel sampling.
    void blit(const Texture& t, float left, float top, float right, float bottom, float srcX, float srcY,
              float srcW, float srcH, Color tint);
    // A coverage mask (one byte a pixel, rows top to bottom) at x, y in colour c.
    void mask(const std::uint8_t* coverage, int width, int height, int x, int y, Rgba8 c);

    // A corner of a surface seen in perspective: framebuffer position, depth along the view, and
    // texture coordinates (0..1 across the texture, v upwards; outside that range the texture
    // repeats).
    struct Corner
    {
        float x, y, depth;
        float u, v;
    };
    // Pixels to draw from: RGBA rows top to bottom (a texture's, or a framebuffer's).
    struct Pixels
    {
        const std::uint8_t* data = nullptr;
        int width = 0, height = 0;
        static Pixels of(const Texture& t) { return {t.pixels().data(), t.width(), t.height()}; }
        static Pixels of(const Framebuffer& f) { return {f.data(), f.width(), f.height()}; }
    };
    // The convex quad a-b-c-d (either winding) textured with t, perspective-correct, tinted.
    // Nearest-texel sampling.
    void texturedQuad(Pixels t, const Corner (&q)[4], Color tint);

    Framebuffer& fb_;
    PixelBox clip_;
};

// d = s over d, with s's alpha scaled by a (0..255).
inline void blendOver(std::uint8_t* d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    if (a == 0)
        return;
    if (a == 255) {
        d[0] = static_cast<std::uint8_t>(r), d[1] = static_cast<std::uint8_t>(g), d[2] = static_cast<std::uint8_t>(b);
        d[3] = 255;
        return;
    }
    const std::uint32_t ia = 255 - a;
    if (d[3] != 255) {
        // Over a see-through pixel (a canvas drawn onto a texture): straight-alpha "over".
        const std::uint32_t da = d[3] * ia, oa = a * 255 + da; // both scaled by 255
        d[0] = static_cast<std::uint8_t>((r * a * 255 + d[0] * da + oa / 2) / oa);
        d[1] = static_cast<std::uint8_t>((g * a * 255 + d[1] * da + oa / 2) / oa);
        d[2] = static_cast<std::uint8_t>((b * a * 255 + d[2] * da + oa / 2) / oa);
        d[3] = static_cast<std::uint8_t>((oa + 127) / 255);
        return;
    }
    // x / 255 rounded, for x up to 255 * 255, without a division.
    auto div255 = [](std::uint32_t x) {
        x += 128;
        return (x + (x >> 8)) >> 8;
    };
    d[0] = static_cast<std::uint8_t>(div255(r * a + d[0] * ia));
    d[1] = static_cast<std::uint8_t>(div255(g * a + d[1] * ia));
    d[2] = static_cast<std::uint8_t>(div255(b * a + d[2] * ia));
    d[3] = static_cast<std::uint8_t>(a + div255(d[3] * ia));
}

} // namespace zq
