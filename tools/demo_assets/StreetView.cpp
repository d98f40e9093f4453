/*
 * Paints a dusk street as one texture, back to front, each layer covering what lies beneath it.
 * Three vertical gradients give sky, pavement and road; then come stars, a row of houses, paving
 * details and a lamp. One random sequence places the stars and then passes through the houses to
 * choose lit windows, so an extra draw early on changes everything random after it.
 */
#include "tools/demo_assets/StreetView.h"

#include "tools/demo_assets/Canvas.h"
#include "tools/demo_assets/Rng.h"
#include "tools/demo_assets/Shapes.h"

namespace demo_assets {

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr double kPavementTop = 700, kRoadTop = 800;

// One house of the row: its left and right edge, its roof line and its colours.
struct House
{
    // y grows downwards, so top is where the wall begins and the roof rises to smaller y values.
    double x0, x1, top;
    Colour wall, trim;
    bool gable;
};

void drawHouse(Canvas& c, const House& h, Rng& rng)
{
    const Box wall{h.x0, h.top, h.x1, kPavementTop};
    c.fill(
        wall, [&](double x, double y) { return x >= h.x0 && x <= h.x1 && y >= h.top && y <= kPavementTop; },
        h.wall);
    const double mid = (h.x0 + h.x1) / 2, w = h.x1 - h.x0;
    // The gable's base sits one pixel inside the wall so no sky shows between them. A 140 wide
    // house with top 260 peaks at 260 - 58.8 = 201.2.
    if (h.gable)
        fillShape(c, Polygon{{{h.x0 - 4, h.top + 1}, {mid, h.top - w * 0.42}, {h.x1 + 4, h.top + 1}}},
                  h.trim);
    else
        c.fill(
            Box{h.x0 - 6, h.top - 14, h.x1 + 6, h.top + 2},
            [&](double x, double y) {
                return x >= h.x0 - 6 && x <= h.x1 + 6 && y >= h.top - 14 && y <= h.top + 2;
            },
            h.trim);
    // Windows in rows, some lit; the ground floor has a door in the middle.
    const int columns = w > 130 ? 3 : 2;
    const double cell = w / columns, winW = cell * 0.5, winH = 58;
    // Rows stop 120 above the pavement to stay clear of the door frame, which reaches up 104. With
    // top 260 they start at 296, 400 and 504; 608 would end too low.
    for (double y = h.top + 36; y + winH < kPavementTop - 120; y += 104)
        for (int i = 0; i < columns; ++i) {
            const double x = h.x0 + cell * i + (cell - winW) / 2;
            const bool lit = rng.chance(0.35);
            const Colour glass = lit ? rgb(255, 214, 120) : rgb(52, 66, 92);
            fillShape(c, RoundRect{x - 4, y - 4, x + winW + 4, y + winH + 4, 3}, h.trim);
            fillShape(c, RoundRect{x, y, x + winW, y + winH, 2}, glass);
            c.fill(
                Box{x, y, x + winW, y + winH},
                [&](double px, double py) {
                    return std::fabs(px - (x + winW / 2)) < 1.5 || std::fabs(py - (y + winH * 0.4)) < 1.5;
                },
                h.trim);
        }
    const double doorW = std::min(56.0, w * 0.3);
    fillShape(c, RoundRect{mid - doorW / 2 - 5, kPavementTop - 104, mid + doorW / 2 + 5, kPavementTop, 6},
              h.trim);
    fillShape(c, RoundRect{mid - doorW / 2, kPavementTop - 98, mid + doorW / 2, kPavementTop, 4},
              rgb(88, 52, 34));
}

} // namespace

zq::Texture makeStreetView()
{
    Canvas c(kWidth, kHeight);
    c.shadeAll([](double, double y) {
        // The sky reaches its full horizon colour at 520 and is clamped there, since it continues
        // behind the houses down to 700.
        if (y < kPavementTop)
            return mixColour(rgb(38, 52, 110), rgb(236, 150, 108), std::min(1.0, y / 520));
        if (y < kRoadTop)
            return mixColour(rgb(150, 142, 132), rgb(128, 120, 112), (y - kPavementTop) / 100);
        return mixColour(rgb(70, 72, 80), rgb(48, 50, 56), (y - kRoadTop) / 160);
    });
    Rng rng(0x57ee7ull);
    // Stars stay above y 180, just clear of the highest roof edge at 200 - 14 = 186.
    for (int i = 0; i < 40; ++i) // the first stars
        fillShape(c, Circle{{rng.range(0, kWidth), rng.range(0, 180)}, rng.range(0.6, 1.4)},
                  rgb(255, 250, 230, rng.range(0.4, 0.9)));
    // Neighbours share an edge, and the outer two run past the canvas so the row has no visible
    // ends.
    const House houses[] = {
        {-20, 120, 260, rgb(196, 120, 88), rgb(236, 222, 196), true},
        {120, 290, 200, rgb(226, 196, 128), rgb(120, 84, 60), false},
        {290, 410, 290, rgb(128, 156, 170), rgb(236, 230, 214), true},
        {410, 560, 230, rgb(190, 92, 84), rgb(240, 226, 200), false},
    };
    for (const House& h : houses)
        drawHouse(c, h, rng);
    // Paving stones, the kerb and the road's centre line.
    for (double y = kPavementTop + 12; y < kRoadTop; y += 24)
        c.fill(
            Box{0, y - 1, double(kWidth), y + 1}, [](double, double) { return true; },
            rgb(110, 104, 98, 0.5));
    c.fill(
        Box{0, kRoadTop - 6, double(kWidth), kRoadTop}, [](double, double) { return true; },
        rgb(200, 196, 188));
    for (double x = 10; x < kWidth; x += 90)
        fillShape(c, RoundRect{x, 876, x + 50, 884, 3}, rgb(232, 226, 200));
    // A street lamp on the pavement.
    fillShape(c, Capsule{{70, 790}, {70, 500}, 5}, rgb(40, 44, 52));
    fillShape(c, Capsule{{70, 500}, {100, 486}, 4}, rgb(40, 44, 52));
    // The translucent glow goes on before the lamp head, which therefore keeps its full colour.
    fillShape(c, Circle{{104, 498}, 26}, rgb(255, 220, 140, 0.25));
    fillShape(c, RoundRect{94, 486, 114, 508, 4}, rgb(255, 226, 150));
    return c.toTexture("street_view");
}

} // namespace demo_assets
