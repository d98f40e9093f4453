#pragma once

#include "tools/demo_assets/Canvas.h"

#include <string>

namespace demo_assets {

// Draws the digits of text (others are skipped as blanks) from a 3x5 cell font, each cell a
// square of `cell` pixels, top-left at (x, y).
void drawDigits(Canvas& canvas, const std::string& text, double x, double y, double cell, const Colour& c);

// Width in pixels of text drawn by drawDigits.
double digitsWidth(const std::string& text, double cell);

} // namespace demo_assets
