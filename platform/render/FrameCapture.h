#pragma once

#include "platform/assets/Texture.h"
#include "platform/ui/Rect.h"

namespace zq {

class Engine;

enum class CaptureFormat
{
    Rgb, // alpha is 255 everywhere
    Rgba
};

// Reads a rectangle of the drawn frame as the player sees it (FrameRenderer::seenFrame: the
// camera's picture under it where the host shows that below) into a texture (rows top to bottom,
// as every texture).
// The rectangle is in screen pixels with the origin at the lower left, as UI positions are;
// fractions are rounded to whole pixels, and the part outside the screen reads as transparent
// black. Asks the engine's renderer to draw the current frame if it has not been drawn yet.
// Throws std::logic_error when no renderer is attached and std::invalid_argument for a
// rectangle without pixels.
Texture captureFrame(Engine& engine, Rect screenRect, CaptureFormat format = CaptureFormat::Rgb);
// The whole screen.
Texture captureScreen(Engine& engine, CaptureFormat format = CaptureFormat::Rgb);

} // namespace zq
