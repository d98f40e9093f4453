#include "tools/demo_assets/Loading.h"

#include "tools/demo_assets/Canvas.h"
#include "tools/demo_assets/DetMath.h"
#include "tools/demo_assets/Rng.h"
#include "tools/demo_assets/Shapes.h"
#include "tools/demo_assets/Sounds.h"

#include <cmath>
#include <vector>

namespace demo_assets {

namespace {

const Colour kGold = rgb(235, 185, 70);
const Colour kGoldDark = rgb(160, 110, 30);

// A key pointing right, its bow centred at `bow`, `s` pixels per unit; only the part between
// turns from and to of its length (0..1) is drawn, so it can be split into pieces.
void key(Canvas& c, Point bow, double s, const Colour& body, const Colour& edge, double from, double to)
{
    const double length = 3.2 * s;
    auto within = [&](double x) {
        const double u = (x - (bow.x - s)) / (length + s);
        return u >= from && u <= to;
    };
    auto clipped = [&](auto shape, const Colour& col) {
        const Box b = shape.box();
        c.fill(b, [&](double x, double y) { return within(x) && shape(x, y); }, col);
    };
    clipped(Ring{bow, 0.55 * s, 1.0 * s}, edge);
    clipped(Ring{bow, 0.62 * s, 0.93 * s}, body);
    clipped(RoundRect{bow.x + 0.9 * s, bow.y - 0.16 * s, bow.x + length, bow.y + 0.16 * s, 0.12 * s}, body);
    for (int t = 0; t < 2; ++t) {
        const double x = bow.x + length - 0.35 * s - t * 0.55 * s;
        clipped(RoundRect{x - 0.16 * s, bow.y, x + 0.16 * s, bow.y + 0.7 * s, 0.06 * s}, body);
    }
}

} // namespace

zq::Texture makeTitlePicture(const zq::Texture& clockFace)
{
    Canvas c(540, 960);
    c.shadeAll([](double, double y) { return mixColour(rgb(12, 16, 45), rgb(40, 60, 120), clamp01(y / 960)); });
    Rng rng(0x7171e5ull);
    for (int i = 0; i < 120; ++i)
        fillShape(c, Circle{Point{rng.range(0, 540), rng.range(0, 520)}, rng.range(0.7, 2.0)},
                  rgb(255, 250, 225, rng.range(0.3, 0.9)));
    fillShape(c, Circle{Point{440, 110}, 44}, rgb(250, 240, 200, 0.95));
    fillShape(c, Circle{Point{458, 98}, 40}, rgb(20, 26, 62));

    // The town hall: a tower with a clock, a roof and two wings, dark against the sky.
    const Colour wall = rgb(25, 22, 40), window = rgb(255, 210, 110, 0.85);
    fillShape(c, RoundRect{60, 600, 480, 960, 0}, wall);
    fillShape(c, RoundRect{190, 300, 350, 960, 0}, wall);
    fillShape(c, Polygon{{Point{180, 305}, Point{270, 170}, Point{360, 305}}}, wall);
    fillShape(c, Capsule{Point{270, 175}, Point{270, 130}, 3}, wall);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            if (col == 2 || col == 3)
                continue;
            const double x = 85 + col * 65, y = 650 + row * 90;
            fillShape(c, RoundRect{x, y, x + 30, y + 50, 12}, window);
        }
    fillShape(c, RoundRect{245, 820, 295, 960, 24}, rgb(255, 200, 90, 0.6));
    Canvas face = Canvas::fromTexture(clockFace);
    Canvas small(120, 120);
    small.shadeAll([&](double x, double y) {
        // Only the dial of the clock picture, scaled down: a circle of radius 112 about its centre.
        const double u = (x - 60) * 256.0 / 120.0 + 128, v = (y - 60) * 256.0 / 120.0 + 128;
        const double dx = u - 128, dy = v - 128;
        Colour px = face.at(std::clamp(int(u), 0, 255), std::clamp(int(v), 0, 255));
        return dx * dx + dy * dy <= 112.0 * 112.0 ? px : Colour{0, 0, 0, 0};
    });
    c.draw(small, 210, 360);

    // The key in three parts, drifting apart above the roofs.
    const Colour glow = rgb(255, 220, 120, 0.18);
    fillShape(c, Ellipse{Point{270, 560}, 230, 60}, glow);
    for (int part = 0; part < 3; ++part) {
        const double dx = (part - 1) * 18.0, dy = (part == 1 ? -14.0 : 6.0);
        Canvas piece(540, 960);
        key(piece, Point{150 + dx, 555 + dy}, 48, kGold, kGoldDark, part / 3.0, (part + 1) / 3.0 - 0.01);
        c.draw(piece, 0, 0);
    }
    return c.toTexture("title");
}

zq::Texture makeLootGlow()
{
    Canvas c(256, 256);
    c.shadeAll([](double x, double y) {
        const double dx = (x - 128) / 128, dy = (y - 128) / 128;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double a = clamp01(1.0 - d);
        return Colour{1.0, 0.86, 0.45, a * a};
    });
    fillShape(c, Ring{Point{128, 128}, 70, 76}, rgb(255, 240, 190, 0.7));
    fillShape(c, Ring{Point{128, 128}, 98, 101}, rgb(255, 240, 190, 0.4));
    return c.toTexture("glow");
}

zq::Texture makeLootKey()
{
    Canvas c(256, 256);
    key(c, Point{70, 128}, 40, kGold, kGoldDark, 0, 1);
    fillShape(c, Circle{Point{70, 128}, 10}, rgb(120, 200, 255));
    return c.toTexture("key");
}

zq::AudioClip makeLootLoop()
{
    // Two seconds: every partial makes a whole number of turns, so the loop has no seam.
    const double seconds = 2.0;
    const std::size_t n = std::size_t(seconds * kSampleRate);
    std::vector<double> buf(n, 0.0);
    const double notes[] = {110.0, 165.0, 220.0, 277.5};
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        double v = 0;
        for (int k = 0; k < 4; ++k)
            v += sinTurns(notes[k] * t) / (k + 1);
        // A shimmer twice a second.
        v *= 0.75 + 0.25 * sinTurns(t);
        v += 0.08 * sinTurns(1760.0 * t) * (0.5 + 0.5 * sinTurns(2.0 * t));
        buf[i] = v;
    }
    double peak = 0;
    for (double v : buf)
        peak = std::max(peak, std::fabs(v));
    std::vector<std::int16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = static_cast<std::int16_t>(std::floor(buf[i] * 0.5 * 32767.0 / peak + 0.5));
    return zq::AudioClip("loot_loop", 1, kSampleRate, std::move(samples));
}

} // namespace demo_assets
