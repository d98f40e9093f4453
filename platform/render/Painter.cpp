/*
 * Rasterises rectangles, textures, coverage masks and perspective quads into an RGBA framebuffer,
 * four bytes a pixel. The drawing methods share one scheme: reduce the shape to whole pixels by
 * their centres, cut that to clip_, return early when nothing would show, then walk the rows and
 * blend. Bounds are settled before the pixel loops, so clip_ must stay within the framebuffer,
 * which the constructor and setClip see to.
 */
#include "platform/render/Painter.h"

#include <cmath>
#include <cstring>

namespace zq {

namespace {

std::uint8_t to8(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The first pixel whose centre (i + 0.5) is at or past v.
int firstCentre(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

} // namespace

Rgba8 Rgba8::from(Color c) { return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)}; }

// Both ends go through the same rounding, so areas sharing an edge neither overlap nor leave a
// gap: 1.2 to 3.7 covers pixels 1, 2 and 3, and an area starting at 3.7 begins at pixel 4.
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
    // A zero width or height would divide by zero in the scale below, and an empty texture would
    // do so in the wrap-around.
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
        // Measured from left, not from the clipped b.x0, so clipping does not shift the picture.
        // Four texels over eight pixels give sx 0.5: the first three centres land on 0.25, 0.75
        // and 1.25, texels 0, 0 and 1. Flooring puts -0.5 in texel -1, which wraps to the last
        // column.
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
                if (s[3] == 255)
                    std::memcpy(d, s, 4); // the common case: an opaque texel replaces the pixel
                else
                    blendOver(d, s[0], s[1], s[2], s[3]);
                d += 4;
            }
        } else {
            for (int c : columns) {
                const std::uint8_t* s = srow + c;
                // Rounded product of two 0..255 values: 255 leaves the other factor unchanged, and
                // 128 times 128 gives 64.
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
        // Skips the rows and columns cut away by the clip: a mask placed at x = -3 with the clip
        // starting at 0 is read from its column 3.
        const std::uint8_t* m = coverage + static_cast<std::size_t>(py - y) * width + (b.x0 - x);
        std::uint8_t* d = fb_.row(py) + b.x0 * 4;
        for (int px = b.x0; px < b.x1; ++px, ++m, d += 4)
            if (*m)
                blendOver(d, c.r, c.g, c.b, (std::uint32_t(*m) * c.a + 127) / 255);
    }
}

void Painter::texturedQuad(Pixels t, const Corner (&q)[4], Color tint)
{
    const Rgba8 k = Rgba8::from(tint);
    if (!t.data || t.width < 1 || t.height < 1 || k.a == 0)
        return;
    // Dividing by depth needs all corners in front of the viewer; a quad with one at or behind it
    // is dropped whole, not cut.
    for (const Corner& c : q)
        if (c.depth <= 0)
            return;
    // The quad's winding: the signed area.
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        const Corner &a = q[i], &b = q[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    // A quad seen edge-on covers nothing and has no usable winding.
    if (std::fabs(area) < 1e-6f)
        return;
    const float side = area > 0 ? 1.0f : -1.0f;

    // 1/depth, u/depth and v/depth are affine on the screen over a flat surface: their
    // gradients come from three corners.
    const Corner &c0 = q[0], &c1 = q[1], &c2 = q[2];
    // Twice the signed area of the triangle of corners 0, 1 and 2. It can vanish while the quad's
    // area does not, when those three lie on a line, and the gradients are divided by it.
    const float det = (c1.x - c0.x) * (c2.y - c0.y) - (c2.x - c0.x) * (c1.y - c0.y);
    if (std::fabs(det) < 1e-6f)
        return;
    struct Plane
    {
        double at0, dx, dy; // value at corner 0 and its gradient
    };
    // Solves for the plane through three corner values. Between depth 1 with u 0 and depth 2 with
    // u 1, halfway 1/depth is 0.75 and u/depth is 0.25, so u is 1/3 rather than 1/2. Corner 3
    // shapes the outline, but its texture coordinates are not read.
    auto plane = [&](float v0, float v1, float v2) {
        const double dx = ((v1 - v0) * (c2.y - c0.y) - (v2 - v0) * (c1.y - c0.y)) / double(det);
        const double dy = ((v2 - v0) * (c1.x - c0.x) - (v1 - v0) * (c2.x - c0.x)) / double(det);
        return Plane{v0, dx, dy};
    };
    const Plane iz = plane(1 / c0.depth, 1 / c1.depth, 1 / c2.depth);
    const Plane uz = plane(c0.u / c0.depth, c1.u / c1.depth, c2.u / c2.depth);
    const Plane vz = plane(c0.v / c0.depth, c1.v / c1.depth, c2.v / c2.depth);

    float minY = q[0].y, maxY = q[0].y;
    for (const Corner& c : q)
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    const int y0 = std::max(clip_.y0, static_cast<int>(std::ceil(minY - 0.5f)));
    const int y1 = std::min(clip_.y1, static_cast<int>(std::ceil(maxY - 0.5f)));
    const bool plain = k.r == 255 && k.g == 255 && k.b == 255 && k.a == 255;
    const int tw = t.width, th = t.height;

    for (int y = y0; y < y1; ++y) {
        const float py = y + 0.5f;
        // The row's span: where the pixel centre is inside every edge's half-plane.
        float lo = float(clip_.x0) + 0.5f, hi = float(clip_.x1) - 0.5f;
        bool empty = false;
        for (int i = 0; i < 4 && !empty; ++i) {
            const Corner &a = q[i], &b = q[(i + 1) % 4];
            // Inside when side * ((b - a) x (p - a)) >= 0, linear in p.x: A * x + B >= 0.
            const float A = -side * (b.y - a.y);
            const float B = side * ((b.x - a.x) * (py - a.y) + (b.y - a.y) * a.x);
            // A horizontal edge does not bound x: it accepts or rejects the row as a whole.
            if (A == 0) {
                empty = B < 0;
            } else if (A > 0) {
                lo = std::max(lo, -B / A);
            } else {
                hi = std::min(hi, -B / A);
            }
        }
        if (empty)
            continue;
        const int xa = std::max(clip_.x0, static_cast<int>(std::ceil(lo - 0.5f)));
        const int xb = std::min(clip_.x1, static_cast<int>(std::floor(hi - 0.5f)) + 1);
        if (xa >= xb)
            continue;
        const double fx = xa + 0.5 - c0.x, fy = py - c0.y;
        double iv = iz.at0 + iz.dx * fx + iz.dy * fy;
        double uv = uz.at0 + uz.dx * fx + uz.dy * fy;
        double vv = vz.at0 + vz.dx * fx + vz.dy * fy;
        std::uint8_t* d = fb_.row(y) + xa * 4;
        // Texel coordinates are exact at the ends of runs of kRun pixels and stepped linearly
        // in between, in 16.16 fixed point: the error of that is far below a texel at the
        // sizes drawn, and it spares a division per pixel.
        constexpr int kRun = 16;
        auto texel = [&](double i, double u, double v, std::int64_t& tu, std::int64_t& tv) {
            const double depth = 1 / i;
            tu = static_cast<std::int64_t>(std::floor(u * depth * tw * 65536.0));
            // v runs upwards while the rows run downwards, hence 1 - v.
            tv = static_cast<std::int64_t>(std::floor((1 - v * depth) * th * 65536.0));
        };
        std::int64_t tu0, tv0;
        texel(iv, uv, vv, tu0, tv0);
        const std::int64_t spanW = std::int64_t(tw) << 16, spanH = std::int64_t(th) << 16;
        for (int x = xa; x < xb;) {
            const int n = std::min(kRun, xb - x);
            iv += iz.dx * n, uv += uz.dx * n, vv += vz.dx * n;
            std::int64_t tu1, tv1;
            texel(iv, uv, vv, tu1, tv1);
            // The division drops a fraction, but the next run starts again from the exact tu1 and
            // tv1, so the error does not build up along the row. A 40-pixel row is drawn as runs
            // of 16, 16 and 8.
            const std::int64_t du = (tu1 - tu0) / n, dv = (tv1 - tv0) / n;
            std::int64_t tu = tu0, tv = tv0;
            for (int j = 0; j < n; ++j, d += 4, tu += du, tv += dv) {
                std::int64_t a = tu, b = tv;
                // Coordinates outside the texture repeat it.
                if (a < 0 || a >= spanW)
                    a = ((a % spanW) + spanW) % spanW;
                if (b < 0 || b >= spanH)
                    b = ((b % spanH) + spanH) % spanH;
                const std::uint8_t* s = t.data + ((b >> 16) * tw + (a >> 16)) * 4;
                if (plain)
                    blendOver(d, s[0], s[1], s[2], s[3]);
                else
                    blendOver(d, (s[0] * k.r + 127u) / 255, (s[1] * k.g + 127u) / 255, (s[2] * k.b + 127u) / 255,
                              (s[3] * k.a + 127u) / 255);
            }
            x += n;
            tu0 = tu1, tv0 = tv1;
        }
    }
}

} // namespace zq
