#pragma once

#include "platform/assets/Texture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace demo_assets {

struct Colour
{
    double r = 0, g = 0, b = 0, a = 1;
};

// From 0..255 channels.
inline Colour rgb(int r, int g, int b, double a = 1.0)
{
    return Colour{r / 255.0, g / 255.0, b / 255.0, a};
}

inline Colour mixColour(const Colour& x, const Colour& y, double t)
{
    return Colour{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

inline Colour withAlpha(Colour c, double a)
{
    c.a = a;
    return c;
}

// Rec. 601 weights, the same the grey thumbnails of the distinctness check use.
inline double luma(const Colour& c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

struct Box
{
    double x0, y0, x1, y1;
};

// A picture being drawn: straight (not premultiplied) RGBA in 0..1. Shapes are predicates
// (x, y) -> inside, sampled 4x4 per pixel, so every edge is antialiased the same way
// whatever the shape.
class Canvas
{
public:
    Canvas(int width, int height, Colour fill = Colour{0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    Colour at(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

    // Every pixel of box whose samples fall inside gets shade(x, y) of its centre, weighted by
    // the covered share of its samples.
    template <class Inside, class Shade> void paint(const Box& box, const Inside& inside, const Shade& shade)
    {
        const int x0 = std::max(0, int(std::floor(box.x0))), y0 = std::max(0, int(std::floor(box.y0)));
        const int x1 = std::min(width_, int(std::ceil(box.x1)) + 1);
        const int y1 = std::min(height_, int(std::ceil(box.y1)) + 1);
        auto sample = [&](int x, int y, int i, int j) {
            return inside(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples) ? 1 : 0;
        };
        constexpr int kLast = kSamples - 1, kAll = kSamples * kSamples;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Five probes first: when they agree the pixel is taken as wholly in or out.
                // Every shape drawn is wider than the probes' spacing, so at most a sliver of a
                // sharp tip is lost, and it saves two thirds of the work on large shapes.
                const int probes = sample(x, y, 0, 0) + sample(x, y, kLast, 0) + sample(x, y, 0, kLast) +
                                   sample(x, y, kLast, kLast) + sample(x, y, kSamples / 2, kSamples / 2);
                int hits = probes == 0 ? 0 : kAll;
                if (probes != 0 && probes != 5) {
                    hits = 0;
                    for (int j = 0; j < kSamples; ++j)
                        for (int i = 0; i < kSamples; ++i)
                            hits += sample(x, y, i, j);
                }
                if (hits > 0)
                    blend(x, y, shade(x + 0.5, y + 0.5), double(hits) / kAll);
            }
    }

    template <class Inside> void fill(const Box& box, const Inside& inside, const Colour& c)
    {
        paint(box, inside, [&c](double, double) { return c; });
    }

    // The whole canvas, without sampling: for backgrounds computed per pixel centre.
    template <class Shade> void shadeAll(const Shade& shade)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                blend(x, y, shade(x + 0.5, y + 0.5), 1.0);
    }

    // Copies other onto this with its top-left corner at (x, y), blending by its alpha.
    void draw(const Canvas& other, int x, int y);

    zq::Texture toTexture(const std::string& name) const;
    static Canvas fromTexture(const zq::Texture& t);

private:
    static constexpr int kSamples = 4;
    void blend(int x, int y, const Colour& c, double coverage);

    int width_, height_;
    std::vector<Colour> pixels_;
};

} // namespace demo_assets
