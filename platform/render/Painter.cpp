#include "platform/render/Painter.h"

#include <bit>
#include <cmath>
#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace zq {

namespace {

// The loops below read and write a pixel's four bytes as one word, red in the low byte.
static_assert(std::endian::native == std::endian::little);

std::uint32_t loadPixel(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void storePixel(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// blendOver onto an opaque pixel d, for a source alpha of 1..254: red and blue, then green and
// alpha, two channels at once in the halves of a word, with blendOver's rounding. rbA and gaA
// are the source's channel pairs times its alpha, with the alpha channel counted as 255 (which
// leaves the pixel opaque, as blendOver does); ia is 255 minus the source's alpha.
[[gnu::always_inline]] inline std::uint32_t overOpaque(std::uint32_t d, std::uint32_t rbA, std::uint32_t gaA,
                                                       std::uint32_t ia)
{
    // x / 255 rounded in each half, for halves up to 255 * 255.
    auto div255 = [](std::uint32_t x) {
        x += 0x00800080u;
        return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    };
    return div255((d & 0x00ff00ffu) * ia + rbA) | div255(((d >> 8) & 0x00ff00ffu) * ia + gaA) << 8;
}

// The source's pairs of overOpaque for the colour s (a word) at alpha a.
std::uint32_t pairRb(std::uint32_t s, std::uint32_t a) { return (s & 0x00ff00ffu) * a; }
std::uint32_t pairGa(std::uint32_t s, std::uint32_t a) { return (((s >> 8) & 0xffu) | 0x00ff0000u) * a; }

// blendOver of the straight-alpha colour s (a word) onto the pixel at d.
[[gnu::always_inline]] inline void over(std::uint8_t* d, std::uint32_t s)
{
    const std::uint32_t a = s >> 24;
    if (a == 255) {
        storePixel(d, s);
        return;
    }
    if (a == 0)
        return;
    const std::uint32_t dp = loadPixel(d);
    if (dp >> 24 == 255)
        storePixel(d, overOpaque(dp, pairRb(s, a), pairGa(s, a), 255 - a));
    else if (dp >> 24 == 0)
        storePixel(d, s); // over nothing, straight-alpha "over" gives the source itself
    else
        blendOver(d, s & 0xffu, (s >> 8) & 0xffu, (s >> 16) & 0xffu, a);
}

#if defined(__wasm_simd128__)
// The browser build draws four pixels at a time in WebAssembly's 128-bit vectors where it can.

// overOpaque for four pixels, with the source's pairs and 255 minus its alpha in each lane.
[[gnu::always_inline]] inline v128_t overOpaque4(v128_t d, v128_t rbA, v128_t gaA, v128_t ia)
{
    const v128_t halves = wasm_u32x4_splat(0x00ff00ffu);
    auto div255 = [&](v128_t x) {
        x = wasm_i32x4_add(x, wasm_u32x4_splat(0x00800080u));
        x = wasm_i32x4_add(x, wasm_v128_and(wasm_u32x4_shr(x, 8), halves));
        return wasm_v128_and(wasm_u32x4_shr(x, 8), halves);
    };
    const v128_t rb = wasm_v128_and(d, halves), ga = wasm_v128_and(wasm_u32x4_shr(d, 8), halves);
    return wasm_v128_or(div255(wasm_i32x4_add(wasm_i32x4_mul(rb, ia), rbA)),
                        wasm_i32x4_shl(div255(wasm_i32x4_add(wasm_i32x4_mul(ga, ia), gaA)), 8));
}

// over for four straight-alpha colours onto the four pixels at d. Onto opaque pixels the
// formula of overOpaque holds for any alpha (255 gives the source, 0 the pixel), so one vector
// sum does all four; onto see-through ones the source is the result where its alpha is not 0.
[[gnu::always_inline]] inline void over4(std::uint8_t* d, v128_t s)
{
    const v128_t alpha = wasm_u32x4_shr(s, 24);
    if (wasm_i32x4_all_true(wasm_i32x4_eq(alpha, wasm_u32x4_splat(255)))) {
        wasm_v128_store(d, s);
        return;
    }
    if (!wasm_v128_any_true(alpha))
        return;
    const v128_t dp = wasm_v128_load(d), da = wasm_u32x4_shr(dp, 24);
    if (wasm_i32x4_all_true(wasm_i32x4_eq(da, wasm_u32x4_splat(255)))) {
        const v128_t rbA = wasm_i32x4_mul(wasm_v128_and(s, wasm_u32x4_splat(0x00ff00ffu)), alpha);
        const v128_t ga = wasm_v128_or(wasm_v128_and(wasm_u32x4_shr(s, 8), wasm_u32x4_splat(0xffu)),
                                       wasm_u32x4_splat(0x00ff0000u));
        const v128_t ia = wasm_i32x4_sub(wasm_u32x4_splat(255), alpha);
        wasm_v128_store(d, overOpaque4(dp, rbA, wasm_i32x4_mul(ga, alpha), ia));
    } else if (!wasm_v128_any_true(da)) {
        wasm_v128_store(d, wasm_v128_bitselect(dp, s, wasm_i32x4_eq(alpha, wasm_u32x4_splat(0))));
    } else {
        over(d, wasm_u32x4_extract_lane(s, 0));
        over(d + 4, wasm_u32x4_extract_lane(s, 1));
        over(d + 8, wasm_u32x4_extract_lane(s, 2));
        over(d + 12, wasm_u32x4_extract_lane(s, 3));
    }
}
#endif

// A texel multiplied by a tint, channel by channel, rounded.
std::uint32_t tinted(std::uint32_t s, Rgba8 k)
{
    auto mul = [](std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; };
    return mul(s & 0xffu, k.r) | mul((s >> 8) & 0xffu, k.g) << 8 | mul((s >> 16) & 0xffu, k.b) << 16 |
           mul(s >> 24, k.a) << 24;
}

std::uint32_t wordOf(Rgba8 c)
{
    return c.r | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | std::uint32_t(c.a) << 24;
}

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
    const std::uint32_t colour = wordOf(k);
    const std::size_t rowBytes = static_cast<std::size_t>(b.x1 - b.x0) * 4;
    if (k.a == 255) {
        // Opaque: the first row is the colour, the others copies of it.
        std::uint8_t* first = fb_.row(b.y0) + b.x0 * 4;
        for (std::size_t i = 0; i < rowBytes; i += 4)
            storePixel(first + i, colour);
        for (int y = b.y0 + 1; y < b.y1; ++y)
            std::memcpy(fb_.row(y) + b.x0 * 4, first, rowBytes);
        return;
    }
    const std::uint32_t rbA = pairRb(colour, k.a), gaA = pairGa(colour, k.a), ia = 255 - k.a;
    auto blend = [&](std::uint8_t* d) {
        const std::uint32_t dp = loadPixel(d);
        if (dp >> 24 == 255)
            storePixel(d, overOpaque(dp, rbA, gaA, ia));
        else if (dp >> 24 == 0)
            storePixel(d, colour);
        else
            blendOver(d, k.r, k.g, k.b, k.a);
    };
    for (int y = b.y0; y < b.y1; ++y) {
        std::uint8_t* d = fb_.row(y) + b.x0 * 4;
        std::uint8_t* const end = d + rowBytes;
#if defined(__wasm_simd128__)
        for (; end - d >= 16; d += 16) {
            const v128_t dp = wasm_v128_load(d), da = wasm_u32x4_shr(dp, 24);
            if (wasm_i32x4_all_true(wasm_i32x4_eq(da, wasm_i32x4_splat(255)))) {
                wasm_v128_store(d, overOpaque4(dp, wasm_u32x4_splat(rbA), wasm_u32x4_splat(gaA),
                                               wasm_u32x4_splat(ia)));
            } else if (!wasm_v128_any_true(da)) {
                wasm_v128_store(d, wasm_u32x4_splat(colour));
            } else {
                for (int i = 0; i < 16; i += 4)
                    blend(d + i);
            }
        }
#endif
        for (; d != end; d += 4)
            blend(d);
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
    // A row drawn from texels that all came out opaque replaced what was there: a later row
    // from the same texture row (a picture stretched upwards) is a copy of it.
    const std::size_t rowBytes = columns.size() * 4;
    const std::uint8_t* opaqueRow = nullptr;
    int opaqueV = -1;
    for (int y = b.y0; y < b.y1; ++y) {
        int v = static_cast<int>(std::floor(srcY + (y + 0.5 - top) * sy)) % th;
        if (v < 0)
            v += th;
        std::uint8_t* d = fb_.row(y) + b.x0 * 4;
        if (v == opaqueV) {
            std::memcpy(d, opaqueRow, rowBytes);
            continue;
        }
        const std::uint8_t* srow = px + static_cast<std::size_t>(v) * tw * 4;
        std::uint32_t all = 0xffffffffu; // the texels drawn, and-ed: alpha 255 when all were opaque
        std::uint8_t* p = d;
        if (plain) {
            std::size_t i = 0;
#if defined(__wasm_simd128__)
            v128_t all4 = wasm_i32x4_splat(-1);
            for (; i + 4 <= columns.size(); i += 4, p += 16) {
                const int* c = columns.data() + i;
                const v128_t s = wasm_u32x4_make(loadPixel(srow + c[0]), loadPixel(srow + c[1]),
                                                 loadPixel(srow + c[2]), loadPixel(srow + c[3]));
                all4 = wasm_v128_and(all4, s);
                over4(p, s);
            }
            all = wasm_u32x4_extract_lane(all4, 0) & wasm_u32x4_extract_lane(all4, 1) &
                  wasm_u32x4_extract_lane(all4, 2) & wasm_u32x4_extract_lane(all4, 3);
#endif
            for (; i < columns.size(); ++i, p += 4) {
                const std::uint32_t s = loadPixel(srow + columns[i]);
                all &= s;
                over(p, s);
            }
        } else {
            for (int c : columns) {
                const std::uint32_t s = tinted(loadPixel(srow + c), k);
                all &= s;
                over(p, s);
                p += 4;
            }
        }
        if (all >> 24 == 255)
            opaqueRow = d, opaqueV = v;
        else
            opaqueRow = nullptr, opaqueV = -1;
    }
}

void Painter::mask(const std::uint8_t* coverage, int width, int height, int x, int y, Rgba8 c)
{
    PixelBox b = PixelBox{x, y, x + width, y + height}.intersect(clip_);
    if (b.empty() || c.a == 0)
        return;
    const std::uint32_t rgb = wordOf(c) & 0x00ffffffu;
    for (int py = b.y0; py < b.y1; ++py) {
        const std::uint8_t* m = coverage + static_cast<std::size_t>(py - y) * width + (b.x0 - x);
        std::uint8_t* d = fb_.row(py) + b.x0 * 4;
        int px = b.x0;
#if defined(__wasm_simd128__)
        if (c.a == 255) { // (a label's usual colour: the coverage is the alpha)
            for (; px + 4 <= b.x1; px += 4, m += 4, d += 16) {
                std::uint32_t four;
                std::memcpy(&four, m, 4);
                if (four == 0)
                    continue;
                const v128_t cov =
                    wasm_u32x4_extend_low_u16x8(wasm_u16x8_extend_low_u8x16(wasm_u32x4_splat(four)));
                over4(d, wasm_v128_or(wasm_u32x4_splat(rgb), wasm_i32x4_shl(cov, 24)));
            }
        }
#endif
        for (; px < b.x1; ++px, ++m, d += 4)
            if (*m)
                over(d, rgb | (c.a == 255 ? std::uint32_t(*m) : (std::uint32_t(*m) * c.a + 127) / 255) << 24);
    }
}

void Painter::texturedQuad(Pixels t, const Corner (&q)[4], Color tint)
{
    const Rgba8 k = Rgba8::from(tint);
    if (!t.data || t.width < 1 || t.height < 1 || k.a == 0)
        return;
    for (const Corner& c : q)
        if (c.depth <= 0)
            return;
    // The quad's winding: the signed area.
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        const Corner &a = q[i], &b = q[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-6f)
        return;
    const float side = area > 0 ? 1.0f : -1.0f;

    // 1/depth, u/depth and v/depth are affine on the screen over a flat surface: their
    // gradients come from three corners.
    const Corner &c0 = q[0], &c1 = q[1], &c2 = q[2];
    const float det = (c1.x - c0.x) * (c2.y - c0.y) - (c2.x - c0.x) * (c1.y - c0.y);
    if (std::fabs(det) < 1e-6f)
        return;
    struct Plane
    {
        double at0, dx, dy; // value at corner 0 and its gradient
    };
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
    // (In locals: the browser build passes t in memory, where a store to the framebuffer could
    // change it for all the compiler knows, and would read t.data again for every pixel.)
    const std::uint8_t* const px = t.data;
    const std::int64_t spanW = std::int64_t(tw) << 16, spanH = std::int64_t(th) << 16;
    // Texel coordinates of a texture below 2^15 texels a side fit 32 bits (and so does the
    // offset of a texel).
    const bool narrow = tw < (1 << 15) && th < (1 << 15);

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
        // A run's steps divide by its length, kRun but at the row's end: that division in shifts
        // (rounding towards zero, as / does), which compilers would otherwise leave a 64-bit
        // division by n, dearer than the run's pixels.
        static_assert(kRun == 16);
        auto divRun = [](std::int64_t x) { return (x + ((x >> 63) & (kRun - 1))) >> 4; };
        auto texel = [&](double i, double u, double v, std::int64_t& tu, std::int64_t& tv) {
            const double depth = 1 / i;
            tu = static_cast<std::int64_t>(std::floor(u * depth * tw * 65536.0));
            tv = static_cast<std::int64_t>(std::floor((1 - v * depth) * th * 65536.0));
        };
        // Each run's end is worked out a run ahead, before the pixels of the run before it, so
        // that the divisions of one run overlap the drawing of the other.
        std::int64_t tu0, tv0, tu1, tv1;
        texel(iv, uv, vv, tu0, tv0);
        int n = std::min(kRun, xb - xa);
        iv += iz.dx * n, uv += uz.dx * n, vv += vz.dx * n;
        texel(iv, uv, vv, tu1, tv1);
        for (int x = xa; x < xb;) {
            const int nextN = std::min(kRun, xb - x - n);
            std::int64_t tu2 = 0, tv2 = 0;
            if (nextN > 0) {
                iv += iz.dx * nextN, uv += uz.dx * nextN, vv += vz.dx * nextN;
                texel(iv, uv, vv, tu2, tv2);
            }
            const std::int64_t du = n == kRun ? divRun(tu1 - tu0) : (tu1 - tu0) / n;
            const std::int64_t dv = n == kRun ? divRun(tv1 - tv0) : (tv1 - tv0) / n;
            std::int64_t tu = tu0, tv = tv0;
            const std::int64_t lastU = tu0 + du * (n - 1), lastV = tv0 + dv * (n - 1);
            if (narrow && std::min(tu0, lastU) >= 0 && std::max(tu0, lastU) < spanW &&
                std::min(tv0, lastV) >= 0 && std::max(tv0, lastV) < spanH) {
                // The whole run inside the texture (the steps are even): no repeats to work out,
                // and 32 bits will do.
                std::uint32_t u = std::uint32_t(tu), v = std::uint32_t(tv);
                const std::uint32_t su = std::uint32_t(du), sv = std::uint32_t(dv);
                const std::uint32_t w = std::uint32_t(tw);
                if (plain) {
                    int j = 0;
#if defined(__wasm_simd128__)
                    const v128_t wide = wasm_u32x4_splat(w);
                    v128_t us = wasm_u32x4_make(u, u + su, u + 2 * su, u + 3 * su);
                    v128_t vs = wasm_u32x4_make(v, v + sv, v + 2 * sv, v + 3 * sv);
                    const v128_t us4 = wasm_u32x4_splat(su * 4), vs4 = wasm_u32x4_splat(sv * 4);
                    for (; j + 4 <= n; j += 4, d += 16) {
                        const v128_t row = wasm_i32x4_mul(wasm_u32x4_shr(vs, 16), wide);
                        const v128_t at = wasm_i32x4_shl(wasm_i32x4_add(row, wasm_u32x4_shr(us, 16)), 2);
                        over4(d, wasm_u32x4_make(loadPixel(px + wasm_u32x4_extract_lane(at, 0)),
                                                 loadPixel(px + wasm_u32x4_extract_lane(at, 1)),
                                                 loadPixel(px + wasm_u32x4_extract_lane(at, 2)),
                                                 loadPixel(px + wasm_u32x4_extract_lane(at, 3))));
                        us = wasm_i32x4_add(us, us4), vs = wasm_i32x4_add(vs, vs4);
                    }
                    u += su * std::uint32_t(j), v += sv * std::uint32_t(j);
#endif
                    for (; j < n; ++j, d += 4, u += su, v += sv)
                        over(d, loadPixel(px + ((v >> 16) * w + (u >> 16)) * 4));
                } else {
                    for (int j = 0; j < n; ++j, d += 4, u += su, v += sv)
                        over(d, tinted(loadPixel(px + ((v >> 16) * w + (u >> 16)) * 4), k));
                }
            } else {
                for (int j = 0; j < n; ++j, d += 4, tu += du, tv += dv) {
                    std::int64_t a = tu, b = tv;
                    // Coordinates outside the texture repeat it.
                    if (a < 0 || a >= spanW)
                        a = ((a % spanW) + spanW) % spanW;
                    if (b < 0 || b >= spanH)
                        b = ((b % spanH) + spanH) % spanH;
                    const std::uint32_t s = loadPixel(px + ((b >> 16) * tw + (a >> 16)) * 4);
                    over(d, plain ? s : tinted(s, k));
                }
            }
            x += n;
            n = nextN;
            tu0 = tu1, tv0 = tv1;
            tu1 = tu2, tv1 = tv2;
        }
    }
}

} // namespace zq
