/*
 * Describes shapes as small value types that pair an inside test, operator()(x, y), with a box()
 * enclosing the shape; fillShape passes both to Canvas::fill. Coordinates are pixels with y down,
 * and angles are given in turns, where 1 is a full circle. polar converts such angles to points,
 * and regularPolygon and star use it to build a Polygon, while strokeLine draws a path as a row of
 * Capsules.
 */
#pragma once

#include "tools/demo_assets/Canvas.h"
#include "tools/demo_assets/DetMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Shapes as inside-tests with a bounding box, for Canvas::fill and Canvas::paint.
namespace demo_assets {

struct Point
{
    double x = 0, y = 0;
};

// Turn 0 is +x, 0.25 points down and 0.75 up, because y grows downwards. From (64, 64) with r 36,
// turn 0.75 gives (64, 28).
inline Point polar(Point c, double r, double turns)
{
    return Point{c.x + r * cosTurns(turns), c.y + r * sinTurns(turns)};
}

struct Circle
{
    Point c;
    double r;
    Box box() const { return Box{c.x - r, c.y - r, c.x + r, c.y + r}; }
    bool operator()(double x, double y) const
    {
        const double dx = x - c.x, dy = y - c.y;
        return dx * dx + dy * dy <= r * r;
    }
};

// Both edges count as inside. With inner 0 it is a full disc.
struct Ring
{
    Point c;
    double inner, outer;
    Box box() const { return Box{c.x - outer, c.y - outer, c.x + outer, c.y + outer}; }
    bool operator()(double x, double y) const
    {
        const double dx = x - c.x, dy = y - c.y, d2 = dx * dx + dy * dy;
        return d2 <= outer * outer && d2 >= inner * inner;
    }
};

struct Ellipse
{
    Point c;
    double rx, ry;
    Box box() const { return Box{c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }
    bool operator()(double x, double y) const
    {
        // Scaling by the radii reduces the test to a unit circle, so neither radius may be 0.
        const double dx = (x - c.x) / rx, dy = (y - c.y) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
};

// Part of a ring from turn `from` to turn `to`, at most half a turn, counter-clockwise in
// picture coordinates (y down, so it looks clockwise).
struct Arc
{
    // The two edge directions are worked out once here, so the test for each point needs no
    // trigonometry.
    Arc(Point c, double inner, double outer, double from, double to)
        : c(c), inner(inner), outer(outer), ax(cosTurns(from)), ay(sinTurns(from)), bx(cosTurns(to)),
          by(sinTurns(to))
    {
    }
    Point c;
    double inner, outer, ax, ay, bx, by;
    Box box() const { return Ring{c, inner, outer}.box(); }
    bool operator()(double x, double y) const
    {
        if (!Ring{c, inner, outer}(x, y))
            return false;
        const double dx = x - c.x, dy = y - c.y;
        // Two cross products keep points clockwise of the start and not past the end. From 0.75 to
        // 1.0, offset (5, -5) gives 5 and 5, inside; (-5, -5) gives -5 first, outside. Two half
        // planes cannot enclose more than half a turn.
        return ax * dy - ay * dx >= 0 && dx * by - dy * bx >= 0;
    }
};

// Even-odd rule, so a self-crossing outline leaves holes like a star drawn in one stroke.
struct Polygon
{
    std::vector<Point> pts;
    Box box() const
    {
        // Starting inside out lets the first point set all four sides. Without points the box
        // stays inverted.
        Box b{1e9, 1e9, -1e9, -1e9};
        for (const Point& p : pts)
            b = Box{std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
        return b;
    }
    bool operator()(double x, double y) const
    {
        bool in = false;
        // j starts at the last point, which closes the outline. With no points the loop does not
        // run, so the wrapped index is never used.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point& a = pts[i];
            const Point& b = pts[j];
            // Counts edges crossed to the right of the point. The strict comparison on one side
            // counts a shared corner once and skips level edges, so b.y - a.y is never 0 here.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    }
};

// A thick line with round ends.
struct Capsule
{
    Point a, b;
    double halfWidth;
    Box box() const
    {
        return Box{std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth,
                   std::max(a.x, b.x) + halfWidth, std::max(a.y, b.y) + halfWidth};
    }
    bool operator()(double x, double y) const
    {
        const double vx = b.x - a.x, vy = b.y - a.y, wx = x - a.x, wy = y - a.y;
        const double len2 = vx * vx + vy * vy;
        // The nearest point on the segment, held between its ends. For (0, 0) to (10, 0) and point
        // (13, 4), t is cut from 1.3 to 1 and the distance is 5. Equal ends give a circle.
        const double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
        const double dx = wx - t * vx, dy = wy - t * vy;
        return dx * dx + dy * dy <= halfWidth * halfWidth;
    }
};

// A rectangle of half sides hw, hh turned by `turns` about its centre; local(x, y) gives the
// coordinates along its sides, for patterns that turn with it.
struct RotRect
{
    RotRect(Point c, double hw, double hh, double turns)
        : c(c), hw(hw), hh(hh), co(cosTurns(turns)), si(sinTurns(turns))
    {
    }
    Point c;
    double hw, hh, co, si;
    Point local(double x, double y) const
    {
        const double dx = x - c.x, dy = y - c.y;
        return Point{dx * co + dy * si, -dx * si + dy * co};
    }
    Box box() const
    {
        // The half diagonal covers the rectangle at any angle.
        const double r = std::sqrt(hw * hw + hh * hh);
        return Box{c.x - r, c.y - r, c.x + r, c.y + r};
    }
    bool operator()(double x, double y) const
    {
        const Point p = local(x, y);
        return std::fabs(p.x) <= hw && std::fabs(p.y) <= hh;
    }
};

struct RoundRect
{
    double x0, y0, x1, y1, r;
    Box box() const { return Box{x0, y0, x1, y1}; }
    bool operator()(double x, double y) const
    {
        if (x < x0 || x > x1 || y < y0 || y > y1)
            return false;
        // Clamping finds the nearest point of the inner rectangle; only near corners do both
        // offsets count. r must not exceed half the shorter side, since std::clamp needs its low
        // bound no higher than its high one.
        const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        const double dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    }
};

inline Box fullBox(const Canvas& c)
{
    return Box{0, 0, double(c.width()), double(c.height())};
}

inline Polygon regularPolygon(Point c, double r, int sides, double turns)
{
    Polygon p;
    for (int i = 0; i < sides; ++i)
        p.pts.push_back(polar(c, r, turns + double(i) / sides));
    return p;
}

// Outer and inner corners alternate, starting with an outer one at `turns`.
inline Polygon star(Point c, double outer, double inner, int points, double turns)
{
    Polygon p;
    for (int i = 0; i < points * 2; ++i)
        p.pts.push_back(polar(c, i % 2 == 0 ? outer : inner, turns + double(i) / (points * 2)));
    return p;
}

template <class S> void fillShape(Canvas& canvas, const S& shape, const Colour& c)
{
    canvas.fill(shape.box(), shape, c);
}

// A polyline as capsules: joints come out round.
inline void strokeLine(Canvas& canvas, const std::vector<Point>& pts, double width, const Colour& c)
{
    // Fewer than two points draw nothing. Pieces overlap at the joints, so a translucent colour
    // would show there twice.
    for (std::size_t i = 1; i < pts.size(); ++i)
        fillShape(canvas, Capsule{pts[i - 1], pts[i], width / 2}, c);
}

} // namespace demo_assets
