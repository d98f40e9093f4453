#include "platform/desktop/HelpOverlay.h"

#include "platform/render/Painter.h"
#include "platform/render/TextPainter.h"

#include <algorithm>

namespace zq {

Framebuffer drawHelpOverlay(int width, int height, const std::string& text, TextPainter& painter)
{
    Framebuffer fb(std::max(1, width), std::max(1, height));
    fb.clear(0, 0, 0, 0);
    // The painter keeps the framebuffer's alpha where it draws opaque; the panel is drawn as
    // straight pixels so the window blends it over the game.
    const std::uint8_t panel[4] = {10, 12, 18, 235};
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            std::copy(panel, panel + 4, fb.row(y) + size_t(x) * 4);
    Painter p(fb);
    const float margin = std::max(12.0f, width * 0.05f);
    const int size = std::clamp(width / 30, 11, 18);
    const size_t nl = text.find('\n');
    const std::string rich = "<b><size=" + std::to_string(size + 4) + ">" + text.substr(0, nl) +
                             "</size></b>" + (nl == std::string::npos ? std::string() : text.substr(nl));
    painter.draw(p, styledText(rich, true, size, Color{0.95f, 0.95f, 0.92f, 1}), TextAlignment::MiddleLeft,
                 margin, margin, float(width) - margin, float(height) - margin);
    // Text drawn over the panel comes out opaque; the panel itself stays see-through.
    return fb;
}

} // namespace zq
