/*
 * Lays out a row of square slots and uses that same layout for hit tests and drawing, so clicks
 * match what is seen. drawWith() paints background, frames and thumbnails into a fresh RGBA
 * buffer, and keeps the scaled thumbnails until the slot size changes.
 */
#include "platform/desktop/SignTray.h"

#include <algorithm>

namespace zq {

namespace {

// Clips the rectangle to the picture, so callers may pass one that sticks out. The colour's alpha
// is ignored: pixels come out opaque.
void fillRect(std::vector<std::uint8_t>& px, int width, int height, WindowRect r, Texture::Pixel c)
{
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(width, r.x + r.width), y1 = std::min(height, r.y + r.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
}

} // namespace

std::vector<WindowRect> SignTray::slots(int width, int height) const
{
    std::vector<WindowRect> out;
    const int n = static_cast<int>(signs_.size());
    if (n == 0 || width <= 0 || height <= 0)
        return out;
    // The largest square that fits both ways, with padding around each slot. Three signs in 400 x
    // 100 give min(80, 120) = 80; the row is 260 wide, so the slots start at x = 70, 160 and 250.
    const int size = std::min(height - 2 * kPadding, (width - kPadding * (n + 1)) / n);
    // Too small to show: no slots means no hits and a bare background.
    if (size < 4)
        return out;
    const int row = n * size + (n - 1) * kPadding;
    const int x0 = (width - row) / 2, y = (height - size) / 2;
    for (int i = 0; i < n; ++i)
        out.push_back({x0 + i * (size + kPadding), y, size, size});
    return out;
}

std::optional<size_t> SignTray::signAt(int width, int height, int x, int y) const
{
    auto s = slots(width, height);
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].contains(x, y))
            return i;
    return std::nullopt;
}

std::vector<std::uint8_t> SignTray::drawWith(int width, int height, const std::vector<bool>& held) const
{
    // Negative sizes count as zero and give an empty buffer, into which fillRect() then writes
    // nothing.
    std::vector<std::uint8_t> px(size_t(std::max(0, width)) * size_t(std::max(0, height)) * 4);
    fillRect(px, width, height, {0, 0, width, height}, {30, 34, 42, 255});
    fillRect(px, width, height, {0, 0, width, 2}, {70, 76, 90, 255});
    auto s = slots(width, height);
    if (s.empty())
        return px;
    const int size = s[0].width;
    // The signs do not change after construction, so the slot size alone tells whether the
    // thumbnails still fit. A sign without a picture gets an empty texture, which keeps thumbs_
    // and signs_ on the same index.
    if (size != thumbSize_) {
        thumbs_.clear();
        for (const Sign& sign : signs_)
            thumbs_.push_back(sign.picture && !sign.picture->empty() ? sign.picture->resized(size, size)
                                                                     : Texture());
        thumbSize_ = size;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        const WindowRect r = s[i];
        // The frame is a larger filled rectangle that the thumbnail then covers. Four pixels a
        // side stay clear of a neighbour's frame within the padding of 10.
        const int frame = held[i] ? 4 : 1;
        fillRect(px, width, height, {r.x - frame, r.y - frame, r.width + 2 * frame, r.height + 2 * frame},
                 held[i] ? Texture::Pixel{240, 190, 60, 255} : Texture::Pixel{90, 96, 110, 255});
        const Texture& t = thumbs_[i];
        if (t.empty()) {
            fillRect(px, width, height, r, {60, 64, 74, 255});
            continue;
        }
        const auto& src = t.pixels();
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const int wx = r.x + x, wy = r.y + y;
                if (wx < 0 || wy < 0 || wx >= width || wy >= height)
                    continue;
                const std::uint8_t* sp = &src[(size_t(y) * size_t(r.width) + size_t(x)) * 4];
                std::uint8_t* dp = &px[(size_t(wy) * size_t(width) + size_t(wx)) * 4];
                const int a = sp[3];
                // Signs not held are dimmed, so the ones in front of the camera stand out.
                const int dim = held[i] ? 255 : 170;
                // Dims the colour, then blends it by alpha over the frame's fill: an opaque 200 on
                // a sign not held becomes 200 * 170 / 255 = 133.
                for (int k = 0; k < 3; ++k)
                    dp[k] = std::uint8_t((sp[k] * a * dim / 255 + dp[k] * (255 - a)) / 255);
            }
    }
    return px;
}

} // namespace zq
