#include "tools/demo_assets/Signs.h"

#include "tools/demo_assets/Canvas.h"
#include "tools/demo_assets/DigitFont.h"
#include "tools/demo_assets/Rng.h"
#include "tools/demo_assets/Shapes.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

// Sections: palette; glyphs; features; one sign; contact sheet.

namespace demo_assets {

namespace {

constexpr double kS = kSignSide;
const Colour kInk = rgb(18, 18, 26);
const Colour kPaper = rgb(250, 248, 240);

// ---- palette: one dominant colour per sign and two accents far from it in hue.

struct Palette
{
    Colour base, accent1, accent2;
};

const std::array<Palette, kSignCount> kPalettes = {{
    {rgb(200, 30, 45), rgb(250, 210, 40), rgb(30, 90, 200)},    // crimson
    {rgb(240, 120, 20), rgb(20, 60, 140), rgb(120, 220, 230)},  // orange
    {rgb(245, 205, 30), rgb(150, 30, 120), rgb(30, 130, 70)},   // yellow
    {rgb(130, 190, 40), rgb(200, 40, 90), rgb(60, 40, 140)},    // lime
    {rgb(20, 120, 60), rgb(250, 170, 40), rgb(230, 90, 160)},   // forest green
    {rgb(0, 140, 140), rgb(240, 90, 40), rgb(250, 230, 120)},   // teal
    {rgb(40, 150, 230), rgb(240, 200, 30), rgb(170, 30, 50)},   // sky blue
    {rgb(25, 45, 130), rgb(250, 140, 30), rgb(140, 230, 90)},   // navy
    {rgb(120, 50, 170), rgb(200, 240, 60), rgb(250, 150, 110)}, // violet
    {rgb(210, 40, 140), rgb(40, 200, 180), rgb(250, 220, 90)},  // magenta
    {rgb(130, 75, 35), rgb(90, 200, 240), rgb(240, 240, 150)},  // brown
    {rgb(60, 66, 78), rgb(250, 100, 70), rgb(100, 220, 140)},   // slate
    {rgb(135, 130, 20), rgb(230, 60, 200), rgb(70, 200, 250)},  // olive
}};

Colour darker(const Colour& c, double t)
{
    return mixColour(c, kInk, t);
}

Colour lighter(const Colour& c, double t)
{
    return mixColour(c, kPaper, t);
}

// A colour from the sign's set that stands out against what is already at p.
Colour contrasting(const Canvas& canvas, Point p, const Palette& pal, Rng& rng)
{
    const int x = std::clamp(int(p.x), 0, canvas.width() - 1),
              y = std::clamp(int(p.y), 0, canvas.height() - 1);
    const double under = luma(canvas.at(x, y));
    const std::array<Colour, 6> choices = {
        kInk, kPaper, pal.accent1, pal.accent2, darker(pal.base, 0.6), lighter(pal.base, 0.6)};
    std::vector<Colour> good;
    for (const Colour& c : choices)
        if (std::fabs(luma(c) - under) >= 0.38)
            good.push_back(c);
    if (good.empty())
        return under > 0.5 ? kInk : kPaper;
    return good[std::size_t(rng.below(0, int(good.size())))];
}

Colour farthest(double under)
{
    return under > 0.5 ? kInk : kPaper;
}

// ---- glyphs: a walk of strokes over a 3x3 grid of nodes, with a dot where it starts.

struct Glyph
{
    int start = 0;
    std::set<std::pair<int, int>> edges; // node indices, smaller first
};

int node(int gx, int gy)
{
    return (gy + 1) * 3 + (gx + 1);
}

// The glyph turned by a quarter turn: (x, y) -> (-y, x) on the grid.
Glyph quarterTurn(const Glyph& g)
{
    auto turn = [](int n) { return node(-((n / 3) - 1), (n % 3) - 1); };
    Glyph out;
    out.start = turn(g.start);
    for (auto [a, b] : g.edges) {
        const int ta = turn(a), tb = turn(b);
        out.edges.insert({std::min(ta, tb), std::max(ta, tb)});
    }
    return out;
}

bool same(const Glyph& a, const Glyph& b)
{
    return a.start == b.start && a.edges == b.edges;
}

bool sameUpToTurn(const Glyph& a, const Glyph& b)
{
    Glyph t = b;
    for (int k = 0; k < 4; ++k, t = quarterTurn(t))
        if (same(a, t))
            return true;
    return false;
}

Glyph randomGlyph(Rng& rng)
{
    for (;;) {
        Glyph g;
        int gx = rng.below(-1, 2), gy = rng.below(-1, 2);
        g.start = node(gx, gy);
        int tries = 0;
        while (g.edges.size() < 5 && tries++ < 100) {
            const int nx = gx + rng.below(-1, 2), ny = gy + rng.below(-1, 2);
            if (nx < -1 || nx > 1 || ny < -1 || ny > 1 || (nx == gx && ny == gy))
                continue;
            const int a = node(gx, gy), b = node(nx, ny);
            if (!g.edges.insert({std::min(a, b), std::max(a, b)}).second)
                continue;
            gx = nx;
            gy = ny;
        }
        if (g.edges.size() < 5)
            continue;
        // A glyph that looks the same after a turn would not tell the sign's orientation.
        Glyph t = quarterTurn(g);
        bool symmetric = false;
        for (int k = 1; k < 4; ++k, t = quarterTurn(t))
            symmetric = symmetric || same(g, t);
        if (!symmetric)
            return g;
    }
}

void drawGlyph(Canvas& canvas, const Glyph& g, Point centre, double spacing, const Colour& body,
               const Colour& edge)
{
    auto at = [&](int n) {
        return Point{centre.x + ((n % 3) - 1) * spacing, centre.y + ((n / 3) - 1) * spacing};
    };
    for (int pass = 0; pass < 2; ++pass) {
        const double w = pass == 0 ? 56 : 34;
        const Colour& c = pass == 0 ? edge : body;
        for (auto [a, b] : g.edges)
            fillShape(canvas, Capsule{at(a), at(b), w / 2}, c);
        fillShape(canvas, Circle{at(g.start), pass == 0 ? 38.0 : 26.0}, c);
    }
    // A hole in the start dot, so the stroke's two ends look different even when blurred.
    fillShape(canvas, Circle{at(g.start), 10}, edge);
}

// ---- features: many small high-contrast shapes scattered without piling up.

struct Placed
{
    Point c;
    double r;
};

void irregularPolygon(Canvas& canvas, Point c, double r, const Colour& col, Rng& rng)
{
    const int n = rng.below(3, 8);
    Polygon p;
    const double turn0 = rng.unit();
    for (int i = 0; i < n; ++i)
        p.pts.push_back(polar(c, r * rng.range(0.55, 1.0), turn0 + (i + rng.range(-0.3, 0.3)) / n));
    fillShape(canvas, p, col);
}

void ringFeature(Canvas& canvas, Point c, double r, const Colour& col, const Colour& other, Rng& rng)
{
    fillShape(canvas, Ring{c, r * rng.range(0.45, 0.7), r}, col);
    if (rng.chance(0.5))
        fillShape(canvas, Circle{c, r * 0.25}, other);
}

void stripePatch(Canvas& canvas, Point c, double r, const Colour& a, const Colour& b, Rng& rng)
{
    const RotRect rect{c, r, r * rng.range(0.55, 1.0), rng.unit()};
    const double period = rng.range(7.0, 13.0);
    fillShape(canvas, rect, a);
    canvas.fill(
        rect.box(),
        [&](double x, double y) {
            if (!rect(x, y))
                return false;
            const double u = rect.local(x, y).x / period;
            return u - std::floor(u) < 0.5;
        },
        b);
}

void checkerPatch(Canvas& canvas, Point c, double r, const Colour& a, const Colour& b, Rng& rng)
{
    const RotRect rect{c, r, r, rng.unit()};
    const double cell = 2 * r / rng.below(3, 6);
    fillShape(canvas, rect, a);
    canvas.fill(
        rect.box(),
        [&](double x, double y) {
            if (!rect(x, y))
                return false;
            const Point l = rect.local(x, y);
            const int i = int(std::floor((l.x + r) / cell)), j = int(std::floor((l.y + r) / cell));
            return (i + j) % 2 == 0;
        },
        b);
}

void starFeature(Canvas& canvas, Point c, double r, const Colour& col, Rng& rng)
{
    fillShape(canvas, star(c, r, r * rng.range(0.35, 0.55), rng.below(4, 9), rng.unit()), col);
}

void targetFeature(Canvas& canvas, Point c, double r, const Colour& a, const Colour& b, Rng& rng)
{
    const int rings = rng.below(2, 4);
    for (int i = 0; i < rings * 2; ++i)
        fillShape(canvas, Circle{c, r * (1.0 - double(i) / (rings * 2))}, i % 2 == 0 ? a : b);
}

void drawFeature(Canvas& canvas, const Palette& pal, Rng& rng, Point c, double r)
{
    const Colour a = contrasting(canvas, c, pal, rng);
    const Colour b = farthest(luma(a));
    switch (rng.below(0, 6)) {
    case 0:
        irregularPolygon(canvas, c, r, a, rng);
        break;
    case 1:
        ringFeature(canvas, c, r, a, b, rng);
        break;
    case 2:
        stripePatch(canvas, c, r, a, b, rng);
        break;
    case 3:
        checkerPatch(canvas, c, r, a, b, rng);
        break;
    case 4:
        starFeature(canvas, c, r, a, rng);
        break;
    default:
        targetFeature(canvas, c, r, a, b, rng);
        break;
    }
}

// Features on a jittered grid, so that every part of the sign has some (a recogniser that only
// finds detail in one corner loses the sign when that corner is out of view), then small ones
// in the gaps.
void scatterFeatures(Canvas& canvas, const Palette& pal, Rng& rng, std::vector<Placed>& placed)
{
    constexpr int kCells = 7;
    constexpr double kLo = 50, kCell = (kS - 2 * kLo) / kCells;
    for (int row = 0; row < kCells; ++row)
        for (int col = 0; col < kCells; ++col) {
            if (rng.chance(0.18))
                continue;
            // Now and then a big one that reaches into the next cells, so sizes vary.
            const double r =
                rng.chance(0.2) ? rng.range(kCell / 2, kCell * 0.7) : rng.range(12, kCell / 2 - 3);
            const double slack = std::max(0.0, kCell / 2 - r);
            const Point c{kLo + (col + 0.5) * kCell + rng.range(-slack, slack),
                          kLo + (row + 0.5) * kCell + rng.range(-slack, slack)};
            placed.push_back({c, r});
            drawFeature(canvas, pal, rng, c, r);
        }
    int made = 0;
    for (int tries = 0; made < 14 && tries < 2000; ++tries) {
        const double r = rng.range(7, 12);
        const Point c{rng.range(kLo + r, kS - kLo - r), rng.range(kLo + r, kS - kLo - r)};
        bool clear = true;
        for (const Placed& p : placed) {
            const double dx = p.c.x - c.x, dy = p.c.y - c.y, gap = p.r + r;
            clear = clear && dx * dx + dy * dy >= gap * gap;
        }
        if (!clear)
            continue;
        placed.push_back({c, r});
        ++made;
        drawFeature(canvas, pal, rng, c, r);
    }
}

// A line that wanders and turns back from the frame, drawn dark on a light edge so it shows on
// any ground.
void randomWalk(Canvas& canvas, Rng& rng, bool dark)
{
    std::vector<Point> pts{{rng.range(70, kS - 70), rng.range(70, kS - 70)}};
    double heading = rng.unit();
    const int steps = rng.below(22, 40);
    for (int i = 0; i < steps; ++i) {
        heading += rng.range(-0.09, 0.09);
        Point next = polar(pts.back(), rng.range(9, 16), heading);
        for (int k = 0; k < 8 && (next.x < 60 || next.y < 60 || next.x > kS - 60 || next.y > kS - 60); ++k) {
            heading += 0.19;
            next = polar(pts.back(), 12, heading);
        }
        if (next.x < 60 || next.y < 60 || next.x > kS - 60 || next.y > kS - 60)
            break;
        pts.push_back(next);
    }
    strokeLine(canvas, pts, 9, dark ? kPaper : kInk);
    strokeLine(canvas, pts, 4, dark ? kInk : kPaper);
}

// ---- frame: a dark band with ticks that differ per side and a different mark in each corner.

void drawFrame(Canvas& canvas, const Palette& pal, Rng& rng)
{
    const Colour band = darker(pal.base, 0.75);
    const double w = 22;
    auto inFrame = [&](double x, double y) { return x < w || y < w || x > kS - w || y > kS - w; };
    canvas.fill(fullBox(canvas), inFrame, band);
    // Ticks across the band: their count and spacing differ per side.
    for (int side = 0; side < 4; ++side) {
        const int ticks = rng.below(3, 9);
        for (int t = 0; t < ticks; ++t) {
            const double along = rng.range(70, kS - 70), len = rng.range(6, 22);
            Box b = side == 0   ? Box{along, 5, along + len, w - 5}
                    : side == 1 ? Box{kS - w + 5, along, kS - 5, along + len}
                    : side == 2 ? Box{along, kS - w + 5, along + len, kS - 5}
                                : Box{5, along, w - 5, along + len};
            canvas.fill(
                b, [&](double x, double y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; },
                kPaper);
        }
    }
    canvas.fill(
        fullBox(canvas),
        [&](double x, double y) {
            const bool outer = x >= w + 4 && y >= w + 4 && x <= kS - w - 4 && y <= kS - w - 4;
            const bool inner = x >= w + 8 && y >= w + 8 && x <= kS - w - 8 && y <= kS - w - 8;
            return outer && !inner;
        },
        kPaper);
    // Corner marks: four different kinds, dealt out per sign.
    std::array<int, 5> kinds = {0, 1, 2, 3, 4};
    for (int i = 4; i > 0; --i)
        std::swap(kinds[std::size_t(i)], kinds[std::size_t(rng.below(0, i + 1))]);
    const std::array<Point, 4> corners = {Point{58, 58}, Point{kS - 58, 58}, Point{kS - 58, kS - 58},
                                          Point{58, kS - 58}};
    for (int i = 0; i < 4; ++i) {
        const Point c = corners[std::size_t(i)];
        fillShape(canvas, Circle{c, 25}, kPaper);
        switch (kinds[std::size_t(i)]) {
        case 0:
            fillShape(canvas, RotRect{c, 15, 15, 0}, kInk);
            break;
        case 1:
            fillShape(canvas, Circle{c, 16}, kInk);
            break;
        case 2:
            fillShape(canvas, regularPolygon(c, 19, 3, 0.25 * i), kInk);
            break;
        case 3:
            fillShape(canvas, Ring{c, 8, 18}, kInk);
            break;
        default:
            fillShape(canvas, RotRect{c, 18, 6, 0.125}, kInk);
            break;
        }
    }
}

// ---- one sign.

// index picks the palette and which way the glyph is inked; seed the rest of the layout.
zq::Texture makeSign(int index, const Glyph& glyph, std::uint64_t seed, const std::string& name)
{
    const Palette& pal = kPalettes[std::size_t(index)];
    Rng rng(seed);
    Canvas canvas(kSignSide, kSignSide, pal.base);

    // Large-scale layout first: a light-to-dark split at a per-sign angle, so that even the
    // coarsest view of two signs differs.
    const double splitTurn = rng.unit(), splitOffset = rng.range(-70, 70);
    const double nx = cosTurns(splitTurn), ny = sinTurns(splitTurn);
    const Colour light = lighter(pal.base, 0.35), dark = darker(pal.base, 0.45);
    canvas.shadeAll([&](double x, double y) {
        const double d = (x - kS / 2) * nx + (y - kS / 2) * ny - splitOffset;
        const double shade = 0.5 + 0.5 * (y / kS - 0.5) * 0.3;
        return mixColour(d < 0 ? light : dark, pal.base, shade * 0.3);
    });
    canvas.fill(
        fullBox(canvas),
        [&](double x, double y) {
            const double d = (x - kS / 2) * nx + (y - kS / 2) * ny - splitOffset;
            return d >= 0 && d < 10;
        },
        kInk);

    // One big disc and one broad band, placed per sign.
    std::vector<Placed> placed;
    const Point disc{rng.range(140, kS - 140), rng.range(140, kS - 140)};
    const double discR = rng.range(80, 115);
    fillShape(canvas, Circle{disc, discR}, pal.accent1);
    fillShape(canvas, Ring{disc, discR - 8, discR}, kInk);
    const RotRect bandRect{Point{rng.range(150, kS - 150), rng.range(150, kS - 150)}, 420, rng.range(26, 40),
                           rng.unit()};
    fillShape(canvas, bandRect, withAlpha(pal.accent2, 0.9));

    scatterFeatures(canvas, pal, rng, placed);
    const int walks = rng.below(2, 5);
    for (int i = 0; i < walks; ++i)
        randomWalk(canvas, rng, i % 2 == 0);

    // The glyph sits off centre by a per-sign amount, dark on light or light on dark.
    const Point centre{kS / 2 + rng.range(-45, 45), kS / 2 + rng.range(-45, 45)};
    const bool darkGlyph = index % 2 == 0;
    drawGlyph(canvas, glyph, centre, 92, darkGlyph ? kInk : kPaper, darkGlyph ? kPaper : kInk);

    drawFrame(canvas, pal, rng);
    return canvas.toTexture(name);
}

// Glyphs all from one sequence, so that each can be checked against the ones before it: no two
// signs share a glyph, even turned.
std::vector<Glyph> distinctGlyphs(int count, std::uint64_t seed)
{
    Rng glyphRng(seed);
    std::vector<Glyph> glyphs;
    while (int(glyphs.size()) < count) {
        Glyph g = randomGlyph(glyphRng);
        bool fresh = true;
        for (const Glyph& other : glyphs)
            fresh = fresh && !sameUpToTurn(g, other);
        if (fresh)
            glyphs.push_back(g);
    }
    return glyphs;
}

} // namespace

std::vector<zq::Texture> makeSigns()
{
    const std::vector<Glyph> glyphs = distinctGlyphs(kSignCount, 0x6c79'7068ull);
    std::vector<zq::Texture> signs;
    for (int i = 0; i < kSignCount; ++i)
        signs.push_back(makeSign(i, glyphs[std::size_t(i)], 0x5167'0000ull + std::uint64_t(i) * 7919,
                                 "sign_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1)));
    return signs;
}

std::vector<zq::Texture> makeSignSet(int count, std::uint64_t seed, const std::string& namePrefix)
{
    count = std::clamp(count, 0, kSignCount);
    const std::vector<Glyph> glyphs = distinctGlyphs(count, seed ^ 0x6c79'7068ull);
    // Palettes a fixed stride apart, starting where the seed says: neighbours in the list are
    // far apart in hue.
    Rng pick(seed);
    const int first = pick.below(0, kSignCount);
    std::vector<zq::Texture> signs;
    for (int i = 0; i < count; ++i)
        signs.push_back(makeSign((first + i * 5) % kSignCount, glyphs[std::size_t(i)], pick.next(),
                                 namePrefix + std::to_string(i + 1)));
    return signs;
}

zq::Texture makeContactSheet(const std::vector<zq::Texture>& signs)
{
    constexpr int kCols = 4, kThumb = 240, kGap = 20, kLabel = 40;
    const int rows = (int(signs.size()) + kCols - 1) / kCols;
    Canvas sheet(kCols * kThumb + (kCols + 1) * kGap, rows * (kThumb + kLabel) + (rows + 1) * kGap,
                 rgb(228, 228, 232));
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const int col = int(i) % kCols, row = int(i) / kCols;
        const int x = kGap + col * (kThumb + kGap), y = kGap + row * (kThumb + kLabel + kGap);
        sheet.draw(Canvas::fromTexture(signs[i].resized(kThumb, kThumb)), x, y);
        const std::string label = std::to_string(i + 1);
        const double cell = 5;
        drawDigits(sheet, label, x + (kThumb - digitsWidth(label, cell)) / 2, y + kThumb + 8, cell, kInk);
    }
    return sheet.toTexture("contact_sheet");
}

} // namespace demo_assets
