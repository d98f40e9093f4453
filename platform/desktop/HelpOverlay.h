#pragma once

#include "platform/render/Framebuffer.h"

#include <string>

namespace zq {

class TextPainter;

// The help of a desktop window: a dark see-through panel over the whole picture with the text in
// the middle (a first line as a bold heading, the rest as it is). Drawn into an RGBA picture of
// the window's size that is clear outside the panel.
Framebuffer drawHelpOverlay(int width, int height, const std::string& text, TextPainter& painter);

} // namespace zq
