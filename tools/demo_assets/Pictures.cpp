/*
 * Draws the demo quest's still pictures in code: goal icons, answer scenes, info backgrounds and
 * pictures, and the card and panel backgrounds. A picture starts as a fresh Canvas, is painted
 * back to front so that later shapes cover earlier ones, and leaves as a named texture through
 * toTexture. The public functions at the end pick a drawing routine or draw directly; they share
 * nothing but constants and helpers, so they can be called in any order. Scattered details come
 * from an Rng seeded with a constant inside the routine, so adding, dropping or reordering draws
 * changes the details that follow. Positions are pixels with y growing downwards, and angles are
 * in turns from the +x axis.
 */
#include "tools/demo_assets/Pictures.h"

#include "tools/demo_assets/Canvas.h"
#include "tools/demo_assets/DigitFont.h"
#include "tools/demo_assets/Rng.h"
#include "tools/demo_assets/Shapes.h"

#include <cmath>
#include <string>
#include <tuple>

// Sections: helpers; goal icons; answer pictures (fountain, tower, bridge, tram, clock);
// info backgrounds; info pictures (map, phone, clock and goals); card and panel backgrounds.

namespace demo_assets {

namespace {

// ---- helpers

const Colour kInk = rgb(30, 30, 38);
const Colour kWhite = rgb(255, 255, 255);

// A RoundRect with corner radius 0, so plain boxes go through the same fillShape path as the other
// shapes.
RoundRect rect(double x0, double y0, double x1, double y1)
{
    return RoundRect{x0, y0, x1, y1, 0};
}

// Paints the full width from y0 to y1, both ends included. The mix runs from 0 at y0 to 1 at y1,
// so with y0 = 0 and y1 = 170 the row y = 85 is an even blend. y1 must be greater than y0, because
// the blend divides by their difference.
void verticalGradient(Canvas& c, const Colour& top, const Colour& bottom, double y0, double y1)
{
    c.paint(
        Box{0, y0, double(c.width()), y1}, [&](double, double y) { return y >= y0 && y <= y1; },
        [&](double, double y) { return mixColour(top, bottom, clamp01((y - y0) / (y1 - y0))); });
}

// Offsets and radii are multiplied by s around the point at, so a cloud keeps its proportions at
// any size. The layer is as large as the target canvas, which lets both use the same coordinates.
void cloud(Canvas& c, Point at, double s)
{
    // This alpha is applied once, when the finished layer is copied; the puffs themselves are
    // painted in opaque white.
    const Colour w = rgb(255, 255, 255, 0.92);
    Canvas puff(c.width(), c.height());
    fillShape(puff, Circle{Point{at.x - 18 * s, at.y + 4 * s}, 13 * s}, kWhite);
    fillShape(puff, Circle{Point{at.x, at.y - 4 * s}, 18 * s}, kWhite);
    fillShape(puff, Circle{Point{at.x + 20 * s, at.y + 3 * s}, 14 * s}, kWhite);
    // The bar fills the gaps under the three puffs and gives the cloud a flat base.
    fillShape(puff, RoundRect{at.x - 30 * s, at.y, at.x + 34 * s, at.y + 16 * s, 8 * s}, kWhite);
    // Drawn whole on a layer first, so the puffs' overlaps do not show through the alpha.
    c.paint(
        fullBox(c), [&](double x, double y) { return puff.at(int(x), int(y)).a > 0; },
        [&](double x, double y) { return withAlpha(w, w.a * puff.at(int(x), int(y)).a); });
}

// The foot is the bottom centre of the trunk, so a tree stands on a ground line by passing that
// line's y. The crown reaches 46 * s above it: 30 + 16 for the large circle and 38 + 8 for the
// highlight.
void tree(Canvas& c, Point foot, double s)
{
    fillShape(c, rect(foot.x - 3 * s, foot.y - 22 * s, foot.x + 3 * s, foot.y), rgb(110, 75, 45));
    // The crown comes after the trunk and hides its top: the trunk ends 22 * s above the foot,
    // while this circle reaches down to 14 * s.
    fillShape(c, Circle{Point{foot.x, foot.y - 30 * s}, 16 * s}, rgb(50, 125, 60));
    fillShape(c, Circle{Point{foot.x - 8 * s, foot.y - 24 * s}, 11 * s}, rgb(40, 110, 55));
    fillShape(c, Circle{Point{foot.x + 5 * s, foot.y - 38 * s}, 8 * s}, rgb(80, 155, 75));
}

// ---- goal icons

zq::Texture goalIcon(bool done)
{
    // Both states use the same canvas size, centre and outer radius of 58, so swapping one icon
    // for the other does not make it jump.
    Canvas c(128, 128);
    const Point m{64, 64};
    if (!done) {
        fillShape(c, Circle{m, 52}, rgb(0, 0, 0, 0.28));
        fillShape(c, Ring{m, 50, 58}, rgb(255, 255, 255, 0.92));
        const Polygon outer = star(m, 36, 15, 5, 0.75);
        Polygon inner = star(m, 26, 10, 5, 0.75);
        // Points inside the outer star but outside the inner one leave a hollow outline. The outer
        // star's box is enough to scan, since a point must be in that star to be painted.
        c.fill(
            outer.box(), [&](double x, double y) { return outer(x, y) && !inner(x, y); },
            rgb(255, 255, 255, 0.45));
        return c.toTexture("goal_empty");
    }
    fillShape(c, Circle{Point{64, 68}, 58}, rgb(0, 0, 0, 0.22)); // soft drop shadow
    const Circle disc{m, 58};
    c.paint(disc.box(), disc,
            [](double, double y) { return mixColour(rgb(255, 225, 100), rgb(225, 145, 25), y / 128.0); });
    fillShape(c, Ring{m, 51, 58}, rgb(170, 100, 15));
    // The dark star sits 3 pixels lower and is drawn first, so a thin edge of it shows beneath the
    // white one.
    fillShape(c, star(Point{64, 67}, 38, 16, 5, 0.75), rgb(150, 85, 10));
    fillShape(c, star(m, 38, 16, 5, 0.75), kWhite);
    fillShape(c, Ellipse{Point{44, 36}, 18, 10}, rgb(255, 255, 255, 0.35));
    return c.toTexture("goal_done");
}

// ---- answer pictures

zq::Texture fountain()
{
    Canvas c(256, 256);
    // Sky and paving share the line y = 170, so no unpainted row is left between them.
    verticalGradient(c, rgb(120, 180, 235), rgb(215, 235, 250), 0, 170);
    verticalGradient(c, rgb(205, 195, 175), rgb(170, 160, 140), 170, 256);
    // The i * i term widens the gaps towards the viewer to suggest perspective: the first joints
    // start at 182, 196, 212, 230 and 250, which are 14, 16, 18 and 20 pixels apart.
    for (int i = 0; i < 6; ++i) // paving joints
        fillShape(c, rect(0, 182 + i * 13.0 + i * i, 256, 183.5 + i * 13.0 + i * i), rgb(150, 140, 120));
    cloud(c, Point{60, 40}, 1.0);
    cloud(c, Point{200, 62}, 0.7);
    tree(c, Point{22, 172}, 1.3);
    tree(c, Point{236, 172}, 1.2);
    tree(c, Point{200, 170}, 0.8);

    const Colour stone = rgb(185, 180, 170), stoneDark = rgb(135, 130, 125), water = rgb(110, 180, 235);
    fillShape(c, Ellipse{Point{128, 230}, 100, 16}, rgb(0, 0, 0, 0.18));
    fillShape(c, rect(30, 200, 226, 226), stoneDark);
    fillShape(c, Ellipse{Point{128, 226}, 98, 14}, stoneDark);
    fillShape(c, Ellipse{Point{128, 200}, 98, 20}, stone);
    // The water is the stone ellipse made smaller, 87 by 14 inside 98 by 20, so the stone that
    // remains visible forms the rim.
    fillShape(c, Ellipse{Point{128, 201}, 87, 14}, water);
    fillShape(c, Ellipse{Point{110, 198}, 30, 4}, rgb(200, 235, 255));
    fillShape(c, rect(119, 124, 137, 200), stone);
    fillShape(c, rect(119, 124, 124, 200), rgb(205, 200, 192));
    fillShape(c, Polygon{{{90, 118}, {166, 118}, {148, 134}, {108, 134}}}, stoneDark);
    fillShape(c, Ellipse{Point{128, 118}, 38, 7}, stone);
    fillShape(c, Ellipse{Point{128, 118}, 31, 4}, water);
    // Jets: one straight up, arcs falling left and right into the basin.
    fillShape(c, Capsule{Point{128, 116}, Point{128, 66}, 3.5}, water);
    fillShape(c, Circle{Point{128, 64}, 6}, rgb(190, 230, 255));
    // With y downwards, 0.5 to 0.75 turn is the upper left quarter of a circle and 0.75 to 1.0 the
    // upper right. The outer arcs end at y = 196, about 75 pixels either side of the centre, which
    // is within the 87-pixel half width of the water.
    for (int side = 0; side < 2; ++side) {
        const double from = side == 0 ? 0.5 : 0.75, to = side == 0 ? 0.75 : 1.0;
        fillShape(c, Arc{Point{128, 196}, 72, 78, from, to}, rgb(150, 205, 245, 0.9));
        fillShape(c, Arc{Point{128, 176}, 50, 55, from, to}, rgb(170, 215, 250, 0.9));
    }
    // Braced initialisers are evaluated left to right, so a droplet takes its x, y and radius from
    // the generator in that order.
    Rng rng(0xf0u);
    for (int i = 0; i < 18; ++i)
        fillShape(c, Circle{Point{rng.range(45, 211), rng.range(110, 196)}, rng.range(1.5, 3)},
                  rgb(225, 245, 255, 0.9));
    return c.toTexture("fountain");
}

zq::Texture tower()
{
    Canvas c(256, 256);
    verticalGradient(c, rgb(90, 140, 215), rgb(240, 210, 180), 0, 256);
    cloud(c, Point{52, 70}, 0.9);
    cloud(c, Point{210, 40}, 1.1);
    fillShape(c, Ellipse{Point{60, 268}, 150, 60}, rgb(90, 150, 70));
    fillShape(c, Ellipse{Point{220, 272}, 130, 56}, rgb(70, 130, 60));

    // The walls taper from 60 pixels wide at the foot to 38 at y = 84. The mortar and the shading
    // below reuse these corner points, so they must change together.
    const Polygon body{{{98, 236}, {158, 236}, {147, 84}, {109, 84}}};
    const Colour brick = rgb(200, 165, 120), mortar = rgb(160, 125, 90);
    fillShape(c, body, brick);
    c.fill(
        body.box(),
        [&](double x, double y) {
            // Courses are 12 pixels high, counted from the top of the wall. The first 0.12 of a
            // course is mortar, about 1.4 pixels: y = 97 gives row 1.08 and is painted, y = 100
            // gives 1.33 and is not.
            const double row = (y - 84) / 12;
            return body(x, y) && row - std::floor(row) < 0.12;
        },
        mortar);
    // A translucent layer over the right half darkens bricks and mortar alike, which makes the
    // tower look lit from the left.
    fillShape(c, Polygon{{{128, 236}, {158, 236}, {147, 84}, {128, 84}}}, rgb(90, 60, 40, 0.18));
    const Colour window = rgb(45, 40, 60);
    for (int i = 0; i < 3; ++i) {
        const double y = 112 + i * 38.0;
        fillShape(c, rect(121, y, 135, y + 18), window);
        // A circle of radius 7 on the top edge of a 14-pixel-wide box turns the window into a
        // round arch.
        fillShape(c, Circle{Point{128, y}, 7}, window);
    }
    fillShape(c, rect(116, 212, 140, 236), rgb(95, 60, 35));
    fillShape(c, Circle{Point{128, 212}, 12}, rgb(95, 60, 35));
    fillShape(c, rect(100, 76, 156, 86), rgb(150, 115, 85));
    // Six blocks 5 pixels wide at a pitch of 10 run from x = 101 to 156, ending flush with the
    // right side of the ledge above the wall.
    for (int i = 0; i < 6; ++i)
        fillShape(c, rect(101 + i * 10.0, 68, 106 + i * 10.0, 78), rgb(150, 115, 85));
    fillShape(c, Polygon{{{104, 68}, {152, 68}, {128, 22}}}, rgb(190, 50, 40));
    fillShape(c, Polygon{{{128, 68}, {152, 68}, {128, 22}}}, rgb(150, 35, 30));
    fillShape(c, Capsule{Point{128, 24}, Point{128, 6}, 1.5}, kInk);
    fillShape(c, Polygon{{{129, 6}, {150, 11}, {129, 16}}}, rgb(240, 200, 40));
    return c.toTexture("tower");
}

zq::Texture bridge()
{
    Canvas c(256, 256);
    verticalGradient(c, rgb(150, 200, 240), rgb(245, 225, 200), 0, 160);
    // The far bank: a skyline and trees, seen above the railing.
    const Colour far = rgb(150, 170, 195), farDark = rgb(125, 148, 178);
    // These are the y of the roof tops, so a smaller number means a taller house. The ten entries
    // match the loop count below.
    const double roofs[] = {62, 44, 70, 30, 56, 74, 48, 66, 38, 58};
    for (int i = 0; i < 10; ++i)
        fillShape(c, rect(i * 26.0 - 4, roofs[i], i * 26.0 + 22, 120), i % 2 == 0 ? far : farDark);
    // The spire stands on the fourth house, which spans x = 74 to 100 with its roof at y = 30;
    // moving that house means moving the spire too.
    fillShape(c, Polygon{{{81, 30}, {93, 30}, {87, 8}}}, far);
    tree(c, Point{30, 104}, 0.9);
    tree(c, Point{150, 106}, 0.8);
    tree(c, Point{226, 104}, 1.0);
    // The water is painted after the skyline and trees and before the bridge, so the bridge can
    // cover its upper edge at y = 160.
    verticalGradient(c, rgb(70, 130, 180), rgb(30, 70, 120), 160, 256);
    Rng rng(0xb1d9eull);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, 256), y = rng.range(186, 252), len = rng.range(6, 18);
        fillShape(c, Capsule{Point{x, y}, Point{x + len, y}, 1.2}, rgb(170, 210, 240, 0.7));
    }
    const Colour stone = rgb(175, 120, 80), stoneDark = rgb(130, 85, 55), shadow = rgb(40, 70, 110);
    fillShape(c, rect(0, 134, 256, 186), stone);
    for (int i = 0; i < 3; ++i) {
        // Arch centres fall at 48, 128 and 208. An opening is 54 pixels wide, so 26 pixels of
        // stone remain between neighbours.
        const double cx = 48 + i * 80.0;
        // The arch openings, with their reflection in the water completing the circle.
        fillShape(c, rect(cx - 27, 162, cx + 27, 186), shadow);
        fillShape(c, Circle{Point{cx, 162}, 27}, shadow);
        fillShape(c, Ring{Point{cx, 162}, 27, 33}, stoneDark);
        fillShape(c, Ellipse{Point{cx, 200}, 26, 10}, rgb(20, 50, 90, 0.5));
    }
    fillShape(c, rect(0, 182, 256, 188), rgb(20, 50, 90, 0.4));
    fillShape(c, rect(0, 118, 256, 134), stoneDark);
    fillShape(c, rect(0, 116, 256, 120), rgb(210, 160, 110));
    // Seventeen posts at a pitch of 15.5 start at x = 4, and the last one ends at 256, the right
    // edge of the canvas.
    for (int i = 0; i < 17; ++i) // railing
        fillShape(c, rect(4 + i * 15.5, 102, 8 + i * 15.5, 118), kInk);
    fillShape(c, rect(0, 100, 256, 104), kInk);
    for (int i = 0; i < 2; ++i) { // lamps
        const double x = 84 + i * 88.0;
        fillShape(c, rect(x - 2, 64, x + 2, 104), kInk);
        fillShape(c, Circle{Point{x, 62}, 7}, rgb(255, 230, 120));
        fillShape(c, Ring{Point{x, 62}, 6, 8}, kInk);
    }
    return c.toTexture("bridge");
}

zq::Texture tram()
{
    Canvas c(256, 256);
    verticalGradient(c, rgb(170, 205, 235), rgb(230, 235, 240), 0, 190);
    const Colour houses[] = {rgb(215, 170, 130), rgb(180, 190, 200), rgb(230, 210, 150), rgb(190, 150, 160)};
    for (int i = 0; i < 5; ++i) {
        // The remainder gives uneven roof lines without a generator: the tops come out at 60, 97,
        // 84, 71 and 108.
        const double x = -10 + i * 56.0, top = 60 + (i * 37 % 50);
        fillShape(c, rect(x, top, x + 54, 190), houses[i % 4]);
        // A window row is left out when it would start at y = 170 or lower, which keeps windows
        // off the street at 190. The house with its top at 97 gets rows at 109, 137 and 165, and
        // the fourth at 193 is skipped.
        for (int wy = 0; wy < 4; ++wy)
            for (int wx = 0; wx < 3; ++wx)
                if (top + 12 + wy * 28 < 170)
                    fillShape(c,
                              rect(x + 8 + wx * 16, top + 12 + wy * 28, x + 17 + wx * 16, top + 26 + wy * 28),
                              rgb(90, 100, 120));
    }
    verticalGradient(c, rgb(120, 120, 125), rgb(90, 90, 95), 190, 256);
    for (int i = 0; i < 12; ++i) // sleepers
        fillShape(c, rect(i * 24.0, 212, i * 24.0 + 12, 222), rgb(70, 65, 60));
    fillShape(c, rect(0, 210, 256, 213), rgb(200, 200, 205));
    fillShape(c, rect(0, 220, 256, 223), rgb(200, 200, 205));
    fillShape(c, rect(0, 22, 256, 24), kInk); // the overhead wire

    const Colour red = rgb(205, 40, 45), cream = rgb(245, 235, 205);
    // The arm ends at y = 24, the lower edge of the overhead wire, so the two must move together.
    std::vector<Point> arm{{118, 92}, {102, 60}, {136, 24}};
    strokeLine(c, arm, 3, kInk);
    fillShape(c, rect(112, 90, 144, 96), kInk);
    fillShape(c, RoundRect{26, 94, 230, 206, 16}, red);
    fillShape(c, rect(26, 168, 230, 180), cream);
    fillShape(c, RoundRect{26, 94, 230, 104, 5}, rgb(165, 30, 35));
    for (int i = 0; i < 5; ++i) {
        const double x = 38 + i * 34.0;
        fillShape(c, RoundRect{x, 110, x + 26, 146, 5}, rgb(180, 220, 240));
        fillShape(c, Polygon{{{x + 4, 142}, {x + 20, 112}, {x + 25, 112}, {x + 9, 142}}},
                  rgb(230, 245, 255, 0.7));
    }
    fillShape(c, RoundRect{206, 110, 224, 190, 4}, rgb(60, 60, 70));
    fillShape(c, Circle{Point{222, 186}, 5}, rgb(255, 230, 120));
    fillShape(c, Circle{Point{36, 186}, 4}, rgb(255, 120, 90));
    // The wheels follow the body because their centres lie on its lower edge, y = 206, and their
    // upper halves must cover the red.
    for (int i = 0; i < 2; ++i) {
        const double x = 70 + i * 116.0;
        fillShape(c, Circle{Point{x, 206}, 12}, kInk);
        fillShape(c, Circle{Point{x, 206}, 5}, rgb(150, 150, 155));
    }
    return c.toTexture("tram");
}

zq::Texture clockFace()
{
    // makeTitlePicture cuts a circle of radius 112 about the centre out of a 256-pixel clock
    // picture. The canvas size, the centre and the dial radius here have to agree with that if
    // this picture is passed to it.
    Canvas c(256, 256);
    const Colour brick = rgb(170, 90, 70), mortar = rgb(205, 180, 160);
    c.shadeAll([&](double, double) { return mortar; });
    c.fill(
        fullBox(c),
        [&](double x, double y) {
            // Courses are 18 pixels high and bricks 40 long, with odd courses moved by half a
            // brick. The first 3 pixels in either direction stay mortar: at (25, 30) the row is 1,
            // the point lies 5 pixels into its brick and 12 into the course, so it is painted.
            const int row = int(std::floor(y / 18));
            const double shift = row % 2 == 0 ? 0 : 20;
            const double u = (x + shift) / 40;
            return (u - std::floor(u)) * 40 > 3 && y - row * 18 > 3;
        },
        brick);
    const Point m{128, 128};
    fillShape(c, Circle{Point{132, 134}, 112}, rgb(0, 0, 0, 0.3));
    fillShape(c, Circle{m, 112}, rgb(60, 45, 35));
    fillShape(c, Ring{m, 100, 106}, rgb(210, 170, 70));
    fillShape(c, Circle{m, 98}, rgb(250, 245, 230));
    // Sixty minute marks: multiples of 5 become strokes, those at the quarters longer and thicker,
    // and the rest are dots.
    for (int i = 0; i < 60; ++i) {
        const double t = i / 60.0;
        if (i % 5 == 0)
            fillShape(c,
                      Capsule{polar(m, 76, t), polar(m, i % 15 == 0 ? 92 : 88, t), i % 15 == 0 ? 4.0 : 2.5},
                      kInk);
        else
            fillShape(c, Circle{polar(m, 89, t), 1.4}, kInk);
    }
    // Ten past ten: 12 o'clock is three quarters of a turn from the +x axis.
    fillShape(c, Capsule{m, polar(m, 50, 0.75 + 10.0 / 12 + 10.0 / 720), 5}, kInk);
    // Ten minutes is a sixth of a turn, so this hand points to about 0.917. The hour hand's extra
    // 10 / 720 is its drift past ten, a full round of the dial being 720 minutes.
    fillShape(c, Capsule{m, polar(m, 74, 0.75 + 10.0 / 60), 3.5}, kInk);
    // The short tail lies at 40 seconds, and the added half turn puts the long end at 10 seconds.
    // That is the minute hand's direction, so the thin red hand is drawn after it and made longer,
    // 82 against 74.
    fillShape(c, Capsule{polar(m, 18, 0.75 + 40.0 / 60), polar(m, 82, 0.75 + 40.0 / 60 + 0.5), 1.2},
              rgb(200, 40, 40));
    fillShape(c, Circle{m, 7}, rgb(210, 170, 70));
    fillShape(c, Circle{m, 3}, kInk);
    return c.toTexture("clock");
}

// ---- info backgrounds

zq::Texture infoBackground(int n)
{
    Canvas c(540, 960);
    // The number is part of the seed, so the designs that draw from the generator get different
    // scatters. Values other than 1 and 2 fall through to the third design, while the texture name
    // still carries n.
    Rng rng(0x1f0b0ull + std::uint64_t(n));
    if (n == 1) {
        verticalGradient(c, rgb(20, 28, 70), rgb(30, 120, 150), 0, 960);
        c.fill(
            fullBox(c),
            [](double x, double y) {
                // x + y is constant along a diagonal, so this gives slanted stripes that repeat
                // every 44 pixels along a row, the first 35 percent of a period being tinted.
                const double u = (x + y) / 44;
                return u - std::floor(u) < 0.35;
            },
            rgb(255, 255, 255, 0.05));
        for (int i = 0; i < 90; ++i)
            fillShape(c, Circle{Point{rng.range(0, 540), rng.range(0, 600)}, rng.range(0.8, 2.2)},
                      rgb(255, 255, 240, rng.range(0.3, 0.8)));
    } else if (n == 2) {
        verticalGradient(c, rgb(176, 64, 28), rgb(140, 28, 84), 0, 960);
        for (int row = 0; row < 34; ++row)
            for (int col = 0; col < 20; ++col) {
                // Odd rows move by half the 30-pixel pitch, which staggers the dots. 34 rows and
                // 20 columns reach 990 and 570, beyond the 960 by 540 canvas, so no side is left
                // bare.
                const Point p{col * 30.0 + (row % 2 == 0 ? 0 : 15), row * 30.0};
                // The radius grows from 4 in the top row to 7 in the bottom one.
                fillShape(c, Circle{p, 4 + 3 * (row / 33.0)}, rgb(255, 255, 255, 0.10));
            }
    } else {
        verticalGradient(c, rgb(40, 110, 80), rgb(15, 35, 60), 0, 960);
        const Point corner{0, 960};
        c.fill(
            fullBox(c),
            [&](double x, double y) {
                const double dx = x - corner.x, dy = y - corner.y;
                // The distance from the bottom left corner, in units of 56 pixels, gives
                // concentric bands; the first 30 percent of a unit, about 17 pixels, is tinted.
                const double u = std::sqrt(dx * dx + dy * dy) / 56;
                return u - std::floor(u) < 0.3;
            },
            rgb(255, 255, 255, 0.06));
        for (int i = 0; i < 14; ++i) {
            const Point p{rng.range(0, 540), rng.range(0, 960)};
            fillShape(c, Circle{p, rng.range(20, 70)}, rgb(180, 240, 200, 0.05));
        }
    }
    return c.toTexture("background_" + std::to_string(n));
}

// ---- info pictures

void pin(Canvas& c, Point tip, const Colour& col, const std::string& label)
{
    // The head is placed from the tip, so callers pass the spot being marked and the pin stands
    // above it.
    const Point head{tip.x, tip.y - 34};
    fillShape(c, Ellipse{Point{tip.x, tip.y}, 10, 4}, rgb(0, 0, 0, 0.25));
    fillShape(c, Polygon{{{tip.x, tip.y}, {tip.x - 15, head.y + 8}, {tip.x + 15, head.y + 8}}}, col);
    fillShape(c, Circle{head, 19}, col);
    fillShape(c, Circle{head, 13}, kWhite);
    // A digit is 3 by 5 cells of 4 pixels, 12 by 20, so the offsets of 6 and 10 centre it. They
    // suit a one-digit label; a longer one would run off to the right.
    drawDigits(c, label, head.x - 6, head.y - 10, 4, col);
}

zq::Texture cityMap()
{
    // The canvas starts in the street colour, and streets are simply what the blocks leave
    // uncovered.
    Canvas c(512, 512, rgb(246, 243, 232));
    const Colour block = rgb(228, 218, 198), park = rgb(170, 210, 140), river = rgb(140, 190, 230);
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 6; ++bx) {
            // Blocks of 68 at a pitch of 84 leave streets 16 wide, centred on 6 + 84 * k. The
            // bridges and the bends of the route use those centres, such as 90, 258 and 426.
            const double x = 14 + bx * 84.0, y = 14 + by * 84.0;
            fillShape(c, RoundRect{x, y, x + 68, y + 68, 6},
                      (bx == 1 && by == 1) || (bx == 4 && by == 3) ? park : block);
        }
    tree(c, Point{116, 150}, 0.6);
    tree(c, Point{140, 140}, 0.5);
    tree(c, Point{370, 390}, 0.6);
    fillShape(c, Capsule{Point{-20, 520}, Point{520, -20}, 10}, rgb(246, 243, 232)); // an avenue
    std::vector<Point> riverLine;
    for (int i = 0; i <= 64; ++i) {
        const double x = i * 8.0;
        // The bridge loop repeats this formula to find the river under a street, so a change to
        // the curve belongs in both places.
        riverLine.push_back(Point{x, 300 + 36 * sinTurns(x / 380.0)});
    }
    strokeLine(c, riverLine, 38, river);
    for (int i = 0; i < 6; ++i) { // bridges where the streets cross it
        const double x = 6 + i * 84.0;
        const double y = 300 + 36 * sinTurns(x / 380.0);
        fillShape(c, rect(x - 8, y - 24, x + 8, y + 24), rgb(200, 190, 175));
    }
    // The route: dashes from stop to stop along the streets.
    const std::vector<Point> route{{90, 460}, {90, 342}, {258, 342}, {258, 174}, {426, 174}, {426, 90}};
    // Dashes are 12 long with gaps of 10 and start afresh on a new leg. The last is cut at the
    // stop: the first leg is 118 long, so its final dash runs from 110 to 118. Two equal stops
    // would give length 0, and the inner loop would not run, so nothing is divided by it.
    for (std::size_t i = 1; i < route.size(); ++i) {
        const Point a = route[i - 1], b = route[i];
        const double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        for (double t = 0; t < len; t += 22) {
            const double t1 = std::min(len, t + 12);
            fillShape(c,
                      Capsule{Point{a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len},
                              Point{a.x + (b.x - a.x) * t1 / len, a.y + (b.y - a.y) * t1 / len}, 4},
                      rgb(220, 50, 60));
        }
    }
    // The pins go on top of the dashes. Route points 1 and 4 are plain corners without a pin, so
    // the labels do not follow the indices.
    pin(c, route[0], rgb(40, 120, 200), "1");
    pin(c, route[2], rgb(40, 120, 200), "2");
    pin(c, route[3], rgb(40, 120, 200), "3");
    pin(c, route[5], rgb(220, 50, 60), "4");
    fillShape(c, Circle{Point{462, 462}, 30}, rgb(255, 255, 255, 0.85));
    fillShape(c, Polygon{{{462, 436}, {472, 462}, {452, 462}}}, rgb(220, 50, 60));
    fillShape(c, Polygon{{{462, 488}, {472, 462}, {452, 462}}}, kInk);
    return c.toTexture("picture_1");
}

zq::Texture phoneFindsSign(const zq::Texture& sign)
{
    Canvas c(512, 512);
    verticalGradient(c, rgb(235, 225, 210), rgb(200, 185, 165), 0, 512);
    // The sign on a wall, behind.
    fillShape(c, rect(36, 56, 276, 296), rgb(0, 0, 0, 0.2));
    c.draw(Canvas::fromTexture(sign.resized(224, 224)), 28, 48);
    fillShape(c, Capsule{Point{60, 44}, Point{140, 20}, 2}, kInk);
    fillShape(c, Capsule{Point{220, 44}, Point{140, 20}, 2}, kInk);
    fillShape(c, Circle{Point{140, 20}, 5}, rgb(150, 150, 155));
    // The phone, in front, showing the sign found.
    fillShape(c, RoundRect{262, 150, 482, 500, 30}, rgb(0, 0, 0, 0.25));
    fillShape(c, RoundRect{252, 138, 472, 490, 30}, rgb(40, 42, 50));
    fillShape(c, RoundRect{264, 162, 460, 466, 12}, rgb(90, 80, 70));
    // The same sign appears again at 150 pixels, covering x 287 to 437 and y 230 to 380. The
    // corner marks below stand 9 pixels outside that area, so they depend on this position and
    // size.
    c.draw(Canvas::fromTexture(sign.resized(150, 150)), 287, 230);
    const Colour green = rgb(60, 220, 110);
    const double x0 = 278, y0 = 221, x1 = 446, y1 = 389, arm = 26, w = 3.5;
    // A tuple holds a corner and the signs of the directions that lead inwards from it, so one
    // pair of capsules draws all four brackets.
    for (const auto& [p, dx, dy] : {std::tuple{Point{x0, y0}, 1, 1}, std::tuple{Point{x1, y0}, -1, 1},
                                    std::tuple{Point{x1, y1}, -1, -1}, std::tuple{Point{x0, y1}, 1, -1}}) {
        fillShape(c, Capsule{p, Point{p.x + dx * arm, p.y}, w}, green);
        fillShape(c, Capsule{p, Point{p.x, p.y + dy * arm}, w}, green);
    }
    fillShape(c, Circle{Point{430, 190}, 20}, green);
    strokeLine(c, {Point{420, 190}, Point{428, 198}, Point{441, 182}}, 5, kWhite);
    fillShape(c, Capsule{Point{338, 150}, Point{386, 150}, 3}, rgb(20, 20, 25));
    fillShape(c, Ring{Point{362, 478}, 6, 8}, rgb(120, 120, 130));
    return c.toTexture("picture_2");
}

zq::Texture clockAndGoals(int won)
{
    Canvas c(512, 512);
    const Circle round{Point{256, 256}, 250};
    c.paint(round.box(), round,
            [](double, double y) { return mixColour(rgb(255, 240, 200), rgb(250, 205, 150), y / 512); });
    // A stopwatch.
    const Point m{190, 210};
    fillShape(c, rect(181, 58, 199, 90), rgb(80, 80, 90));
    fillShape(c, RoundRect{170, 40, 210, 62, 6}, rgb(80, 80, 90));
    fillShape(c, Capsule{polar(m, 120, 0.875), polar(m, 138, 0.875), 9}, rgb(80, 80, 90));
    fillShape(c, Circle{Point{196, 216}, 126}, rgb(0, 0, 0, 0.2));
    fillShape(c, Circle{m, 126}, rgb(70, 72, 84));
    fillShape(c, Circle{m, 110}, rgb(252, 250, 245));
    // The elapsed wedge runs from 12 o'clock at 0.75 turn to the hand at 0.1. It passes the point
    // where turns restart at 0, so it is drawn as two arcs, 0.25 + 0.1 = 0.35 of the dial. The
    // second arc's end must match the hand's angle.
    fillShape(c, Arc{m, 0, 104, 0.75, 1.0}, rgb(255, 120, 90, 0.35));
    fillShape(c, Arc{m, 0, 104, 0.0, 0.1}, rgb(255, 120, 90, 0.35));
    for (int i = 0; i < 12; ++i)
        fillShape(c, Capsule{polar(m, 90, i / 12.0), polar(m, 102, i / 12.0), 3}, kInk);
    fillShape(c, Capsule{m, polar(m, 92, 0.1), 4}, rgb(220, 50, 60));
    fillShape(c, Circle{m, 9}, kInk);
    // A trophy.
    const Colour gold = rgb(240, 185, 40), goldDark = rgb(190, 130, 20);
    // The handles are full rings drawn before the cup, which hides their inner parts.
    fillShape(c, Ring{Point{330, 250}, 18, 28}, goldDark);
    fillShape(c, Ring{Point{446, 250}, 18, 28}, goldDark);
    fillShape(c, Polygon{{{328, 210}, {448, 210}, {436, 290}, {400, 318}, {376, 318}, {340, 290}}}, gold);
    fillShape(c, Polygon{{{388, 210}, {448, 210}, {436, 290}, {400, 318}, {388, 318}}}, rgb(220, 160, 30));
    fillShape(c, rect(378, 316, 398, 350), goldDark);
    fillShape(c, RoundRect{352, 348, 424, 372, 5}, rgb(120, 70, 30));
    fillShape(c, star(Point{388, 254}, 24, 10, 5, 0.75), rgb(255, 240, 170));
    // The goal strip: the first `won` of three won, the rest still open.
    for (int i = 0; i < 3; ++i) {
        const Point g{156 + i * 100.0, 430};
        // Goals with an index below won are drawn in solid gold and the others are faint, so won =
        // 2 fills the left and middle ones.
        fillShape(c, Circle{g, 38}, i < won ? gold : rgb(120, 110, 100, 0.35));
        fillShape(c, Ring{g, 33, 38}, i < won ? goldDark : rgb(255, 255, 255, 0.9));
        fillShape(c, star(g, 24, 10, 5, 0.75), i < won ? kWhite : rgb(255, 255, 255, 0.5));
    }
    // The name depends on won too: fewer than three goals gives picture_3, and three gives
    // picture_4.
    return c.toTexture(won < 3 ? "picture_3" : "picture_4");
}

} // namespace

zq::Texture makeGoalIcon(bool done)
{
    return goalIcon(done);
}

zq::Texture makeAnswerPicture(Scene scene)
{
    // There is no default label, so compilers that check switches over enums can point out a scene
    // that was added without a case.
    switch (scene) {
    case Scene::Fountain:
        return fountain();
    case Scene::Tower:
        return tower();
    case Scene::Bridge:
        return bridge();
    case Scene::Tram:
        return tram();
    case Scene::Clock:
        return clockFace();
    }
    // Reached when the value matches none of the cases; the fountain then stands in, so the
    // function still returns a picture.
    return fountain();
}

zq::Texture makeInfoBackground(int n)
{
    return infoBackground(n);
}

// The signs are read for picture 2 alone, which needs at least one: at(0) throws std::out_of_range
// on an empty list. Picture 3 shows two goals won, and numbers other than 1, 2 and 3 give the
// finished strip.
zq::Texture makeInfoPicture(int n, const std::vector<zq::Texture>& signs)
{
    if (n == 1)
        return cityMap();
    if (n == 2)
        return phoneFindsSign(signs.at(0));
    return clockAndGoals(n == 3 ? 2 : 3);
}

// ---- card and panel backgrounds

zq::Texture makeCardBackground()
{
    Canvas c(512, 768);
    // The card fills the canvas except for its rounded corners, which the paint does not touch.
    const RoundRect card{0, 0, 512, 768, 36};
    c.paint(card.box(), card,
            [](double, double y) { return mixColour(rgb(252, 249, 240), rgb(240, 232, 212), y / 768); });
    Rng rng(0xca4dull);
    for (int i = 0; i < 1400; ++i) { // paper grain
        const Point p{rng.range(8, 504), rng.range(8, 760)};
        fillShape(c, Circle{p, rng.range(0.6, 1.4)}, rgb(120, 100, 60, rng.range(0.04, 0.12)));
    }
    const Colour gold = rgb(196, 156, 70);
    // A frame is the area inside one rounded box and outside a smaller one. Insetting by 4 while
    // cutting the radius from 24 to 20 keeps the line equally thick around the corners.
    c.fill(
        card.box(),
        [](double x, double y) {
            return RoundRect{18, 18, 494, 750, 24}(x, y) && !RoundRect{22, 22, 490, 746, 20}(x, y);
        },
        gold);
    c.fill(
        card.box(),
        [](double x, double y) {
            return RoundRect{30, 30, 482, 738, 16}(x, y) && !RoundRect{31.5, 31.5, 480.5, 736.5, 15}(x, y);
        },
        gold);
    // The ornaments lie 48 pixels in from both edges, mirrored through 512 - 48 = 464 and 768 - 48
    // = 720, so they depend on the canvas size.
    for (const Point p : {Point{48, 48}, Point{464, 48}, Point{464, 720}, Point{48, 720}})
        fillShape(c, regularPolygon(p, 8, 4, 0), gold);
    return c.toTexture("card_background");
}

zq::Texture makePanelBackground()
{
    Canvas c(720, 480);
    const RoundRect panel{0, 0, 720, 480, 28};
    c.paint(panel.box(), panel, [](double, double y) {
        return mixColour(rgb(34, 48, 86), rgb(16, 22, 44), y / 480);
    });
    const RoundRect top{6, 6, 714, 120, 24};
    // The gloss fades from an alpha of 0.07 at the top to 0 at y = 120, where its box ends, so no
    // lower edge shows; at y = 60 it is 0.035.
    c.paint(top.box(), top, [](double, double y) { return rgb(255, 255, 255, 0.07 * (1 - y / 120)); });
    const Colour gold = rgb(240, 190, 80);
    c.fill(
        panel.box(),
        [](double x, double y) {
            return RoundRect{4, 4, 716, 476, 25}(x, y) && !RoundRect{9, 9, 711, 471, 21}(x, y);
        },
        gold);
    c.fill(
        panel.box(),
        [](double x, double y) {
            return RoundRect{18, 18, 702, 462, 14}(x, y) && !RoundRect{19.5, 19.5, 700.5, 460.5, 13}(x, y);
        },
        rgb(240, 190, 80, 0.45));
    for (const Point p : {Point{34, 34}, Point{686, 34}, Point{686, 446}, Point{34, 446}}) {
        fillShape(c, Circle{p, 6}, gold);
        // The small highlight is moved up and to the left, so the studs look raised and lit from
        // that side.
        fillShape(c, Circle{Point{p.x - 1.5, p.y - 1.5}, 2}, rgb(255, 240, 190));
    }
    return c.toTexture("panel_background");
}

} // namespace demo_assets
