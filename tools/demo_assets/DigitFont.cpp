/*
 * Draws numbers as rounded squares, using a small bitmap for each digit. drawDigits advances four
 * cells per character, three for the glyph and one for the gap, and digitsWidth repeats that
 * arithmetic, so a change of spacing must be made in both.
 */
#include "tools/demo_assets/DigitFont.h"

#include "tools/demo_assets/Shapes.h"

namespace demo_assets {

namespace {

// Rows top to bottom, three bits each, the high bit on the left.
constexpr unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

} // namespace

void drawDigits(Canvas& canvas, const std::string& text, double x, double y, double cell, const Colour& c)
{
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            // The second row of '7' is 1, which matches 4 >> b only at b = 2, the right column.
            const auto& rows = kDigits[ch - '0'];
            for (int r = 0; r < 5; ++r)
                for (int b = 0; b < 3; ++b)
                    if (rows[r] & (4 >> b))
                        fillShape(canvas,
                                  RoundRect{x + b * cell, y + r * cell, x + (b + 1) * cell,
                                            y + (r + 1) * cell, cell * 0.15},
                                  c);
        }
        x += cell * 4;
    }
}

double digitsWidth(const std::string& text, double cell)
{
    // The last gap is not counted: two characters at cell 10 take 10 * (8 - 1) = 70.
    return text.empty() ? 0.0 : cell * (4.0 * double(text.size()) - 1.0);
}

} // namespace demo_assets
