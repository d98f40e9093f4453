/*
 * Lays the signs out as a centred grid of equal squares and uses that one layout both for drawing
 * and for finding the sign under a click. slots() works it out anew on each call from the tray's
 * size, so signAt() and the drawing agree only when given the same size. Slot i, thumbnail i and
 * state i all belong to sign i.
 */
#include "platform/desktop/SignTray.h"

#include "platform/render/Framebuffer.h"
#include "platform/render/Painter.h"
#include "platform/render/TextPainter.h"

#include <algorithm>

namespace zq {

std::vector<WindowRect> SignTray::slots(int width, int height) const
{
    std::vector<WindowRect> out;
    const int n = static_cast<int>(signs_.size());
    if (n == 0 || width <= 0 || height <= 0)
        return out;
    // The column count that gives the largest thumbnails.
    int best = 0, bestColumns = 1;
    // Each column count is tried and the first with the largest size wins. Three signs in 200 by
    // 600: one column gives across 176, down 588 / 3 - 34 = 162, so size 160 by the cap; two
    // columns give only 82 across.
    for (int columns = 1; columns <= n; ++columns) {
        const int rows = (n + columns - 1) / columns;
        const int across = (width - kPadding * (columns + 1)) / columns;
        const int down = (height - kPadding) / rows - kPadding - kLabelHeight;
        const int size = std::min({across, down, 160});
        if (size > best)
            best = size, bestColumns = columns;
    }
    // Below 16 pixels nothing is laid out, so the tray shows no signs and clicks hit none.
    if (best < 16)
        return out;
    const int columns = bestColumns, rows = (n + columns - 1) / columns;
    const int cellW = best + kPadding, cellH = best + kPadding + kLabelHeight;
    // The last column's padding is left out so the squares are centred: one column of 160 in a
    // width of 200 starts at 20.
    const int x0 = (width - (columns * cellW - kPadding)) / 2;
    const int y0 = std::max(kPadding, (height - rows * cellH) / 2);
    for (int i = 0; i < n; ++i)
        out.push_back({x0 + (i % columns) * cellW, y0 + (i / columns) * cellH, best, best});
    return out;
}

std::optional<size_t> SignTray::signAt(int width, int height, int x, int y) const
{
    auto s = slots(width, height);
    for (size_t i = 0; i < s.size(); ++i) {
        // The label counts as part of its sign, but the padding between cells hits nothing.
        const WindowRect withLabel{s[i].x, s[i].y, s[i].width, s[i].height + kLabelHeight};
        if (withLabel.contains(x, y))
            return i;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> SignTray::drawWith(int width, int height, const std::vector<int>& state,
                                            TextPainter* text) const
{
    Framebuffer fb(std::max(1, width), std::max(1, height));
    fb.clear(30, 34, 42);
    Painter p(fb);
    p.fill(0, 0, 2, float(height), Color{70 / 255.0f, 76 / 255.0f, 90 / 255.0f, 1});
    auto s = slots(width, height);
    if (s.empty())
        return fb.pixels();
    const int size = s[0].width;
    // Resizing is done only when the slot size changes. A sign without a picture still gets an
    // empty entry, which keeps the indices in step.
    if (size != thumbSize_) {
        thumbs_.clear();
        for (const Sign& sign : signs_)
            thumbs_.push_back(sign.picture && !sign.picture->empty() ? sign.picture->resized(size, size)
                                                                     : Texture());
        thumbSize_ = size;
    }
    const Color gold{240 / 255.0f, 190 / 255.0f, 60 / 255.0f, 1};
    const Color red{235 / 255.0f, 80 / 255.0f, 70 / 255.0f, 1};
    for (size_t i = 0; i < s.size(); ++i) {
        const WindowRect r = s[i];
        const bool held = state[i] != Free;
        const Color accent = state[i] == NotSought ? red : gold;
        const float frame = held ? 4 : 1;
        // The frame is a filled rectangle under the card, so only its outer 4 pixels (held) or 1
        // pixel stay visible.
        p.fill(r.x - frame, r.y - frame, r.x + r.width + frame, r.y + r.height + frame,
               held ? accent : Color{90 / 255.0f, 96 / 255.0f, 110 / 255.0f, 1});
        const Texture& t = thumbs_[i];
        // A sign is printed on white: its see-through parts show the card.
        p.fill(float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height), Color::white());
        if (!t.empty())
            p.blit(t, float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height), 0, 0, float(t.width()),
                   float(t.height()), Color::white());
        if (text) {
            const std::string label = state[i] == NotSought ? "not this step"
                                      : held                   ? signs_[i].name + " ▲"
                                                               : signs_[i].name;
            text->draw(p, styledText(label, false, 15, held ? accent : Color{0.93f, 0.94f, 0.96f, 1}),
                       TextAlignment::MiddleCenter, float(r.x - kPadding / 2), float(r.y + r.height + 2),
                       float(r.x + r.width + kPadding / 2), float(r.y + r.height + kLabelHeight));
        }
    }
    return fb.pixels();
}

} // namespace zq
