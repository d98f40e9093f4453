// The painter's loops take short cuts (whole words a pixel, two channels at once, rows copied,
// runs without repeats, opaque fills and clears written directly): each must give exactly the
// pixels of blending every pixel with blendOver one by one. The plain loops below are that
// reference; random pictures, tints, areas and clips, with see-through, opaque and part
// see-through pixels on both sides, are drawn both ways and compared byte for byte.

#include "platform/render/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

using namespace zq;

namespace {

namespace reference {

// Gives the first pixel whose centre, at i + 0.5, is at or past v: 2.5 gives 2, 2.6 gives 3. Used
// for both edges of a box it makes the end exclusive, so boxes that share an edge neither overlap
// nor leave a gap.
int firstCentre(float v)
{
    return static_cast<int>(std::ceil(v - 0.5f));
}

PixelBox coverage(float left, float top, float right, float bottom)
{
    return {firstCentre(left), firstCentre(top), firstCentre(right), firstCentre(bottom)};
}

void fill(Framebuffer& fb, PixelBox clip, float left, float top, float right, float bottom, Color c)
{
    PixelBox b = coverage(left, top, right, bottom).intersect(clip);
    Rgba8 k = Rgba8::from(c);
    if (b.empty() || k.a == 0)
        return;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            blendOver(fb.row(y) + x * 4, k.r, k.g, k.b, k.a);
}

void blit(Framebuffer& fb, PixelBox clip, const Texture& t, float left, float top, float right, float bottom,
          float srcX, float srcY, float srcW, float srcH, Color tint)
{
    // Leaving here for a box without width or height keeps sx and sy from dividing by zero.
    if (t.empty() || right <= left || bottom <= top)
        return;
    PixelBox b = coverage(left, top, right, bottom).intersect(clip);
    Rgba8 k = Rgba8::from(tint);
    if (b.empty() || k.a == 0)
        return;
    const int tw = t.width(), th = t.height();
    // Texels per screen pixel. With 8 texels over a box from 0 to 4, sx is 2 and pixel 0, sampled
    // at its centre, reads texel floor(0.5 * 2) = 1. The unclipped box sets the scale, so a clip
    // hides pixels without shifting the picture.
    const double sx = srcW / (right - left), sy = srcH / (bottom - top);
    // Product of two bytes as fractions of 255, rounded to nearest: 128 by 128 is 16384, plus 127
    // is 16511, which gives 64. A factor of 255 changes nothing.
    auto mul = [](std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; };
    for (int y = b.y0; y < b.y1; ++y) {
        int v = static_cast<int>(std::floor(srcY + (y + 0.5 - top) * sy)) % th;
        // % keeps the sign of its left side: -1 % 8 is -1, and adding 8 gives the last row, 7.
        v = v < 0 ? v + th : v;
        for (int x = b.x0; x < b.x1; ++x) {
            int u = static_cast<int>(std::floor(srcX + (x + 0.5 - left) * sx)) % tw;
            u = u < 0 ? u + tw : u;
            const std::uint8_t* s = &t.pixels()[(static_cast<std::size_t>(v) * tw + u) * 4];
            blendOver(fb.row(y) + x * 4, mul(s[0], k.r), mul(s[1], k.g), mul(s[2], k.b), mul(s[3], k.a));
        }
    }
}

void mask(Framebuffer& fb, PixelBox clip, const std::uint8_t* m, int width, int height, int x, int y, Rgba8 c)
{
    PixelBox b = PixelBox{x, y, x + width, y + height}.intersect(clip);
    if (b.empty() || c.a == 0)
        return;
    for (int py = b.y0; py < b.y1; ++py)
        for (int px = b.x0; px < b.x1; ++px) {
            // Indexed from the mask's own corner, not the clipped box, so a mask cut off at the
            // left or top keeps its remaining part in place.
            const std::uint32_t cov = m[static_cast<std::size_t>(py - y) * width + (px - x)];
            blendOver(fb.row(py) + px * 4, c.r, c.g, c.b, (cov * c.a + 127) / 255);
        }
}

// Perspective-correct texel coordinates, exact at the ends of runs of 16 pixels and stepped
// evenly in between (16.16 fixed point), repeating outside the texture.
void texturedQuad(Framebuffer& fb, PixelBox clip, Painter::Pixels t, const Painter::Corner (&q)[4],
                  Color tint)
{
    const Rgba8 k = Rgba8::from(tint);
    if (!t.data || t.width < 1 || t.height < 1 || k.a == 0)
        return;
    // The planes below divide by the depths, so one corner at zero or less drops the whole quad;
    // it is not cut there.
    for (const auto& c : q)
        if (c.depth <= 0)
            return;
    float area = 0;
    // Twice the signed area, whose sign tells which way round the corners go. side then turns the
    // edge tests so that inside is positive for both directions.
    for (int i = 0; i < 4; ++i)
        area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    if (std::fabs(area) < 1e-6f)
        return;
    const float side = area > 0 ? 1.0f : -1.0f;
    const auto &c0 = q[0], &c1 = q[1], &c2 = q[2];
    // Divisor in plane(). It is zero when the first three corners lie on one line, which can
    // happen although the whole quad has area, hence a check of its own.
    const float det = (c1.x - c0.x) * (c2.y - c0.y) - (c2.x - c0.x) * (c1.y - c0.y);
    if (std::fabs(det) < 1e-6f)
        return;
    struct Plane
    {
        double at0, dx, dy;
    };
    auto plane = [&](float v0, float v1, float v2) {
        return Plane{v0, ((v1 - v0) * (c2.y - c0.y) - (v2 - v0) * (c1.y - c0.y)) / double(det),
                     ((v2 - v0) * (c1.x - c0.x) - (v1 - v0) * (c2.x - c0.x)) / double(det)};
    };
    // These three are linear on the screen while u and v are not, so they are stepped and the
    // division comes later. Only the first three corners set them; the fourth's texture
    // coordinates are not used.
    const Plane iz = plane(1 / c0.depth, 1 / c1.depth, 1 / c2.depth);
    const Plane uz = plane(c0.u / c0.depth, c1.u / c1.depth, c2.u / c2.depth);
    const Plane vz = plane(c0.v / c0.depth, c1.v / c1.depth, c2.v / c2.depth);
    float minY = q[0].y, maxY = q[0].y;
    for (const auto& c : q)
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    const int tw = t.width, th = t.height;
    const std::int64_t spanW = std::int64_t(tw) << 16, spanH = std::int64_t(th) << 16;
    // Gets u and v back by dividing by 1/depth, then scales to 16.16 texels. With i = 0.5, u =
    // 0.25 and tw = 4: 0.25 * 2 * 4 * 65536 = 131072, texel 2. v is turned over, so v = 1 is the
    // first row.
    auto texel = [&](double i, double u, double v, std::int64_t& tu, std::int64_t& tv) {
        tu = static_cast<std::int64_t>(std::floor(u * (1 / i) * tw * 65536.0));
        tv = static_cast<std::int64_t>(std::floor((1 - v * (1 / i)) * th * 65536.0));
    };
    for (int y = std::max(clip.y0, firstCentre(minY)); y < std::min(clip.y1, firstCentre(maxY)); ++y) {
        const float py = y + 0.5f;
        float lo = float(clip.x0) + 0.5f, hi = float(clip.x1) - 0.5f;
        bool empty = false;
        for (int i = 0; i < 4 && !empty; ++i) {
            const auto &a = q[i], &b = q[(i + 1) % 4];
            // A * x + B is the edge's cross product at height py, zero or more on the inner side.
            // For the square 0,0 10,0 10,10 0,10 the right edge has A = -10 and B = 100, so hi is
            // at most 10. A level edge has A = 0, and the sign of B keeps or drops the whole row.
            const float A = -side * (b.y - a.y);
            const float B = side * ((b.x - a.x) * (py - a.y) + (b.y - a.y) * a.x);
            if (A == 0)
                empty = B < 0;
            else if (A > 0)
                lo = std::max(lo, -B / A);
            else
                hi = std::min(hi, -B / A);
        }
        const int xa = std::max(clip.x0, firstCentre(lo));
        // Unlike in coverage(), a centre exactly on the right edge is drawn: hi = 10.5 gives xb =
        // 11, which takes in pixel 10.
        const int xb = std::min(clip.x1, static_cast<int>(std::floor(hi - 0.5f)) + 1);
        if (empty || xa >= xb)
            continue;
        const double fx = xa + 0.5 - c0.x, fy = py - c0.y;
        double iv = iz.at0 + iz.dx * fx + iz.dy * fy, uv = uz.at0 + uz.dx * fx + uz.dy * fy,
               vv = vz.at0 + vz.dx * fx + vz.dy * fy;
        std::int64_t tu0, tv0;
        texel(iv, uv, vv, tu0, tv0);
        for (int x = xa; x < xb;) {
            const int n = std::min(16, xb - x);
            iv += iz.dx * n, uv += uz.dx * n, vv += vz.dx * n;
            std::int64_t tu1, tv1;
            texel(iv, uv, vv, tu1, tv1);
            // Whole-number division drops the remainder: 100 over 16 gives steps of 6, 96 in all.
            // The next run starts from the exact tu1, not from the stepped sum, so the loss does
            // not build up along the row.
            const std::int64_t du = (tu1 - tu0) / n, dv = (tv1 - tv0) / n;
            for (int j = 0; j < n; ++j) {
                // The second % brings negatives into range: for 4 texels the span is 262144, and
                // -1 becomes 262143, texel 3. This keeps the index below inside the texture.
                const std::int64_t a = ((tu0 + du * j) % spanW + spanW) % spanW;
                const std::int64_t b = ((tv0 + dv * j) % spanH + spanH) % spanH;
                const std::uint8_t* s = t.data + ((b >> 16) * tw + (a >> 16)) * 4;
                blendOver(fb.row(y) + (x + j) * 4, (s[0] * k.r + 127u) / 255, (s[1] * k.g + 127u) / 255,
                          (s[2] * k.b + 127u) / 255, (s[3] * k.a + 127u) / 255);
            }
            x += n;
            tu0 = tu1, tv0 = tv1;
        }
    }
}

} // namespace reference

// The fixed seed makes a failing case number come back on the next run with the same standard
// library. Each draw moves the one generator on, so adding, removing or reordering a draw changes
// the cases after it.
struct Random
{
    std::mt19937 rng{2024};
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    // An alpha as pictures have them: mostly opaque or see-through, some in between.
    std::uint8_t alpha(int opaque, int clear)
    {
        // With opaque 60 and clear 30, rolls 1 to 60 give 255, 61 to 90 give 0 and the last ten a
        // value from 1 to 254.
        const int r = between(1, 100);
        return r <= opaque ? 255 : r <= opaque + clear ? 0 : std::uint8_t(between(1, 254));
    }
    // Pixels in regions of one alpha kind, the way drawn pictures and canvases are.
    std::vector<std::uint8_t> pixels(int w, int h)
    {
        const int opaque = between(0, 100), clear = between(0, 100 - opaque);
        std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
        std::uint8_t a = alpha(opaque, clear);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            // A new alpha is rolled for about one pixel in seven and otherwise kept, which makes
            // runs that carry on over row ends. Colours stay random under alpha 0 too.
            if (chance(15))
                a = alpha(opaque, clear);
            px[i] = std::uint8_t(between(0, 255)), px[i + 1] = std::uint8_t(between(0, 255));
            px[i + 2] = std::uint8_t(between(0, 255)), px[i + 3] = a;
        }
        return px;
    }
    Color colour()
    {
        if (chance(30))
            return Color::white();
        // Of the colours that are not white, 40 % are opaque, a tenth of the other 60, so 6 %, are
        // fully clear, and 54 % take a random alpha.
        const float a = chance(40) ? 1.0f : chance(10) ? 0.0f : real(0, 1);
        return Color{real(0, 1), real(0, 1), real(0, 1), a};
    }
    Framebuffer target(int w, int h)
    {
        Framebuffer fb(w, h);
        const auto px = pixels(w, h);
        std::copy(px.begin(), px.end(), fb.data());
        return fb;
    }
};

// Both pictures must have the same size, since a's alone bounds the loops. a is the painter's
// result and b the reference.
std::string firstDifference(const Framebuffer& a, const Framebuffer& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int c = 0; c < 4; ++c)
                if (a.row(y)[x * 4 + c] != b.row(y)[x * 4 + c]) {
                    std::ostringstream s;
                    s << "pixel " << x << "," << y << " channel " << c << ": " << int(a.row(y)[x * 4 + c])
                      << " where blending pixel by pixel gives " << int(b.row(y)[x * 4 + c]);
                    return s.str();
                }
    return {};
}

// Draws one random case both ways into copies of one random framebuffer (with a random clip)
// and says where they part, or "" when they agree.
template <typename Fast, typename Slow> std::string compare(Random& r, int w, int h, Fast fast, Slow slow)
{
    Framebuffer a = r.target(w, h), b = a;
    Painter p(a);
    if (r.chance(50))
        p.setClip(
            {r.between(-5, w / 2), r.between(-5, h / 2), r.between(w / 2, w + 5), r.between(h / 2, h + 5)});
    // Read back from the painter, so the reference uses the clip in force, also when none was set.
    const PixelBox clip = p.clip();
    fast(p);
    slow(b, clip);
    return firstDifference(a, b);
}

TEST(PainterTest, FillsBlitsMasksAndQuadsGiveThePixelsOfBlendingEachPixel)
{
    Random r;
    for (int i = 0; i < 400; ++i) {
        const int w = r.between(1, 90), h = r.between(1, 60);
        const float left = r.real(-20, w), top = r.real(-20, h);
        // The far edges can fall up to 2 before the near ones, so reversed boxes, which must draw
        // nothing, are tried too.
        const float right = left + r.real(-2, w + 20), bottom = top + r.real(-2, h + 20);
        const Color c = r.colour();
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(compare(
                      r, w, h, [&](Painter& p) { p.fill(left, top, right, bottom, c); },
                      [&](Framebuffer& fb, PixelBox clip) {
                          reference::fill(fb, clip, left, top, right, bottom, c);
                      }),
                  "")
            << "fill";

        // Pictures stretched up (rows repeat) and down, shifted and repeating past their edges.
        const int tw = r.between(1, 40), th = r.between(1, 40);
        const Texture t("t", tw, th, r.pixels(tw, th));
        const bool whole = r.chance(50);
        // Half the pictures are taken whole. The others start up to 50 texels off either way,
        // while a picture is at most 40 wide or high, so negative and large coordinates both have
        // to wrap.
        const float sx = whole ? 0 : r.real(-50, 50), sy = whole ? 0 : r.real(-50, 50);
        const float sw = whole ? float(tw) : r.real(1, 100), sh = whole ? float(th) : r.real(1, 100);
        EXPECT_EQ(compare(
                      r, w, h, [&](Painter& p) { p.blit(t, left, top, right, bottom, sx, sy, sw, sh, c); },
                      [&](Framebuffer& fb, PixelBox clip) {
                          reference::blit(fb, clip, t, left, top, right, bottom, sx, sy, sw, sh, c);
                      }),
                  "")
            << "blit of " << tw << "x" << th << " from " << sx << "," << sy << " " << sw << "x" << sh;

        const int mw = r.between(1, 30), mh = r.between(1, 30), mx = r.between(-10, w),
                  my = r.between(-10, h);
        std::vector<std::uint8_t> cov(std::size_t(mw) * mh);
        for (auto& m : cov)
            m = r.chance(40) ? 0 : r.chance(50) ? 255 : std::uint8_t(r.between(1, 254));
        const Rgba8 k = Rgba8::from(c);
        EXPECT_EQ(compare(
                      r, w, h, [&](Painter& p) { p.mask(cov.data(), mw, mh, mx, my, k); },
                      [&](Framebuffer& fb, PixelBox clip) {
                          reference::mask(fb, clip, cov.data(), mw, mh, mx, my, k);
                      }),
                  "")
            << "mask";

        // Quads in perspective, partly off the screen, with texture coordinates past the texture
        // (it repeats), textures and framebuffers as sources.
        Painter::Corner q[4];
        const float cx = r.real(-20, w + 20), cy = r.real(-20, h + 20), size = r.real(2, 120);
        for (int k4 = 0; k4 < 4; ++k4) {
            // Corners sit about a quarter turn apart, each moved by at most 0.4 radians, so they
            // keep their order round the centre.
            const float angle = k4 * 1.5708f + r.real(-0.4f, 0.4f);
            q[k4] = {cx + std::cos(angle) * size * r.real(0.5f, 1),
                     cy + std::sin(angle) * size * r.real(0.5f, 1), r.real(0.3f, 4),
                     r.chance(70) ? float(k4 == 1 || k4 == 2) : r.real(-2, 3),
                     r.chance(70) ? float(k4 >= 2) : r.real(-2, 3)};
        }
        const Framebuffer source = r.target(tw, th);
        const Painter::Pixels px = r.chance(50) ? Painter::Pixels::of(t) : Painter::Pixels::of(source);
        EXPECT_EQ(compare(
                      r, w, h, [&](Painter& p) { p.texturedQuad(px, q, c); },
                      [&](Framebuffer& fb, PixelBox clip) { reference::texturedQuad(fb, clip, px, q, c); }),
                  "")
            << "quad";
    }
}

TEST(PainterTest, ClearSetsEveryPixel)
{
    // Two of the colours have four equal bytes and two do not, so a clear that repeats one byte is
    // told apart from one that writes whole pixels.
    for (const auto& [r, g, b, a] :
         {std::array<std::uint8_t, 4>{0, 0, 0, 0}, {0, 0, 0, 255}, {7, 7, 7, 7}, {112, 116, 120, 255}}) {
        for (const auto& [w, h] : {std::pair{1, 1}, {3, 1}, {1, 5}, {37, 23}, {64, 64}}) {
            Framebuffer fb(w, h);
            // 99 is in none of the colours, so a pixel that clear leaves out fails the check.
            std::fill(fb.data(), fb.data() + fb.pixels().size(), std::uint8_t(99));
            fb.clear(r, g, b, a);
            for (std::size_t i = 0; i < fb.pixels().size(); i += 4)
                ASSERT_TRUE(fb.data()[i] == r && fb.data()[i + 1] == g && fb.data()[i + 2] == b &&
                            fb.data()[i + 3] == a)
                    << w << "x" << h << " pixel " << i / 4;
        }
    }
}

} // namespace
