#include "platform/render/Painter.h"

#include <cmath>

namespace zq {

namespace {

std::uint8_t to8(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The first pixel whose centre (i + 0.5) is at or past v.
int firstCentre(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

} // namespace

Rgba8 Rgba8::from(Color c) { return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)}; }

PixelBox Painter::coverage(float left, float top, float right, float bottom)
{
    return {firstCentre(left), firstCentre(top), firstCentre(right), firstCentre(bottom)};
}

void Painter::fill(float left, float top, float right, float bottom, Color c)
{
    PixelBox b = coverage(left, top, right, bottom).intersect(clip_);
    Rgba8 k = Rgba8::from(c);
    if (b.empty() || k.a == 0)
        return;
    for (int y = b.y0; y < b.y1; ++y) {
        std::uint8_t* d = fb_.row(y) + b.x0 * 4;
        for (int x = b.x0; x < b.x1; ++x, d += 4)
            blendOver(d, k.r, k.g, k.b, k.a);
    }
}

void Painter::blit(const Texture& t, float left, float top, float right, float bottom, float srcX, float srcY,
                   float srcW, float srcH, Color tint)
{
    if (t.empty() || right <= left || bottom <= top)
        return;
    PixelBox b = coverage(left, top, right, bottom).intersect(clip_);
    Rgba8 k = Rgba8::from(tint);
    if (b.empty() || k.a == 0)
        return;
    const std::uint8_t* px = t.pixels().data();
    const int tw = t.width(), th = t.height();
    // Texel columns are worked out once for the row; rows once each.
    const double sx = srcW / (right - left), sy = srcH / (bottom - top);
    const bool plain = k.r == 255 && k.g == 255 && k.b == 255 && k.a == 255;
    std::vector<int> columns(static_cast<std::size_t>(b.x1 - b.x0));
    for (int x = b.x0; x < b.x1; ++x) {
        int u = static_cast<int>(std::floor(srcX + (x + 0.5 - left) * sx));
        u %= tw;
        columns[static_cast<std::size_t>(x - b.x0)] = (u < 0 ? u + tw : u) * 4;
    }
    for (int y = b.y0; y < b.y1; ++y) {
        int v = static_cast<int>(std::floor(srcY + (y + 0.5 - top) * sy)) % th;
        if (v < 0)
            v += th;
        const std::uint8_t* srow = px + static_cast<std::size_t>(v) * tw * 4;
        std::uint8_t* d = fb_.row(y) + b.x0 * 4;
        if (plain) {
            for (int c : columns) {
                const std::uint8_t* s = srow + c;
                blendOver(d, s[0], s[1], s[2], s[3]);
                d += 4;
            }
        } else {
            for (int c : columns) {
                const std::uint8_t* s = srow + c;
                auto mul = [](std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; };
                blendOver(d, mul(s[0], k.r), mul(s[1], k.g), mul(s[2], k.b), mul(s[3], k.a));
                d += 4;
            }
        }
    }
}

void Painter::mask(const std::uint8_t* coverage, int width, int height, int x, int y, Rgba8 c)
{
    PixelBox b = PixelBox{x, y, x + width, y + height}.intersect(clip_);
    if (b.empty() || c.a == 0)
        return;
    for (int py = b.y0; py < b.y1; ++py) {
        const std::uint8_t* m = coverage + static_cast<std::size_t>(py - y) * width + (b.x0 - x);
        std::uint8_t* d = fb_.row(py) + b.x0 * 4;
        for (int px = b.x0; px < b.x1; ++px, ++m, d += 4)
            if (*m)
                blendOver(d, c.r, c.g, c.b, (std::uint32_t(*m) * c.a + 127) / 255);
    }
}

void Painter::texturedQuad(const Texture& t, const Corner (&q)[4], Color tint)
{
    if (t.empty())
        return;
    Rgba8 k = Rgba8::from(tint);
    if (k.a == 0)
        return;
    texturedTriangle(t, q[0], q[1], q[2], k);
    texturedTriangle(t, q[0], q[2], q[3], k);
}

void Painter::texturedTriangle(const Texture& t, const Corner& a, const Corner& b, const Corner& c, Rgba8 k)
{
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f || a.depth <= 0 || b.depth <= 0 || c.depth <= 0)
        return;
    PixelBox box = PixelBox{static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))),
                            static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))),
                            static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 1,
                            static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 1}
                       .intersect(clip_);
    if (box.empty())
        return;
    // Attributes divided by depth interpolate linearly on the screen.
    const float ia = 1 / a.depth, ib = 1 / b.depth, ic = 1 / c.depth;
    const float ua = a.u * ia, ub = b.u * ib, uc = c.u * ic, va = a.v * ia, vb = b.v * ib, vc = c.v * ic;
    const float inv = 1 / area;
    const int tw = t.width(), th = t.height();
    const std::uint8_t* px = t.pixels().data();
    const bool plain = k.r == 255 && k.g == 255 && k.b == 255 && k.a == 255;
    for (int y = box.y0; y < box.y1; ++y) {
        const float py = y + 0.5f;
        std::uint8_t* d = fb_.row(y) + box.x0 * 4;
        for (int x = box.x0; x < box.x1; ++x, d += 4) {
            const float pxf = x + 0.5f;
            // Barycentric weights; a pixel belongs to the triangle when all are >= 0 (either winding).
            float w0 = ((b.x - pxf) * (c.y - py) - (b.y - py) * (c.x - pxf)) * inv;
            float w1 = ((c.x - pxf) * (a.y - py) - (c.y - py) * (a.x - pxf)) * inv;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            const float iz = w0 * ia + w1 * ib + w2 * ic;
            const float u = (w0 * ua + w1 * ub + w2 * uc) / iz, v = (w0 * va + w1 * vb + w2 * vc) / iz;
            int tx = static_cast<int>(std::floor((u - std::floor(u)) * tw));
            int ty = static_cast<int>(std::floor((1 - (v - std::floor(v))) * th));
            tx = std::clamp(tx, 0, tw - 1), ty = std::clamp(ty, 0, th - 1);
            const std::uint8_t* s = px + (static_cast<std::size_t>(ty) * tw + tx) * 4;
            if (plain)
                blendOver(d, s[0], s[1], s[2], s[3]);
            else
                blendOver(d, (s[0] * k.r + 127u) / 255, (s[1] * k.g + 127u) / 255, (s[2] * k.b + 127u) / 255,
                          (s[3] * k.a + 127u) / 255);
        }
    }
}

} // namespace zq
