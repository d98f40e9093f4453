/*
 * Copies a rectangle of the finished frame into a new texture. captureScreen only measures the
 * frame and hands over to captureFrame, which rounds, checks, flips and copies.
 */
#include "platform/render/FrameCapture.h"

#include "platform/scene/Engine.h"
#include "platform/render/FrameRenderer.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace zq {

Texture captureFrame(Engine& engine, Rect r, CaptureFormat format)
{
    FrameRenderer* renderer = FrameRenderer::find(engine);
    if (!renderer)
        throw std::logic_error("screen capture: no renderer is attached to the engine");
    // The edges are rounded, not the size: x 0.4 with width 10.4 runs from 0 to 11, giving 11
    // pixels. Rectangles that share an edge thus neither overlap nor leave a gap.
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int w = static_cast<int>(std::lround(r.x + r.width)) - x0;
    const int h = static_cast<int>(std::lround(r.y + r.height)) - y0;
    if (w < 1 || h < 1 || w > Texture::kMaxSide || h > Texture::kMaxSide)
        throw std::invalid_argument("screen capture: the rectangle " + std::to_string(w) + "x" +
                                    std::to_string(h) + " has no pixels to read");
    const Framebuffer& fb = renderer->seenFrame();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 0);
    for (int row = 0; row < h; ++row) {
        // Texture row 0 is the top of the rectangle; framebuffer row 0 the top of the screen.
        const int screenY = y0 + h - 1 - row;
        // In a frame 600 high, a rectangle at y 100 of height 50 has screenY 149 for row 0, which
        // is framebuffer row 450.
        const int fbY = fb.height() - 1 - screenY;
        if (fbY < 0 || fbY >= fb.height())
            continue;
        // Columns off the screen are skipped and keep the zeros out was filled with.
        const int from = std::max(x0, 0), to = std::min(x0 + w, fb.width());
        if (from >= to)
            continue;
        std::memcpy(out.data() + (static_cast<std::size_t>(row) * w + (from - x0)) * 4, fb.row(fbY) + from * 4,
                    static_cast<std::size_t>(to - from) * 4);
    }
    if (format == CaptureFormat::Rgb)
        for (std::size_t i = 3; i < out.size(); i += 4)
            out[i] = 255;
    return Texture("Screenshot", w, h, std::move(out));
}

Texture captureScreen(Engine& engine, CaptureFormat format)
{
    FrameRenderer* renderer = FrameRenderer::find(engine);
    if (!renderer)
        throw std::logic_error("screen capture: no renderer is attached to the engine");
    const Framebuffer& fb = renderer->currentFrame();
    return captureFrame(engine, Rect{0, 0, float(fb.width()), float(fb.height())}, format);
}

} // namespace zq
