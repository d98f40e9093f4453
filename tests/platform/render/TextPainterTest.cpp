#include "platform/render/TextPainter.h"

#include "tests/platform/render/RenderFixture.h"

using namespace zq;
using namespace zq::test;

namespace {

std::u32string chars(const std::vector<StyledChar>& s)
{
    std::u32string out;
    for (const auto& c : s)
        out += c.ch;
    return out;
}

TEST(TextPainterTest, RichTextTagsStyleWhatTheyEnclose)
{
    const Color base{0.5f, 0.5f, 0.5f, 0.5f};
    auto t = styledText("a<b>b<i>c</i></b><color=#ff000080>d</color><size=20>e</size><color=red>f", true, 10, base);
    ASSERT_EQ(chars(t), U"abcdef");
    EXPECT_EQ(t[0].style, FontStyle::Regular);
    EXPECT_EQ(t[1].style, FontStyle::Bold);
    EXPECT_EQ(t[2].style, FontStyle::BoldItalic);
    EXPECT_EQ(t[3].style, FontStyle::Regular);
    EXPECT_EQ(t[3].color.r, 1.0f);
    EXPECT_NEAR(t[3].color.a, 0.5f * 128 / 255, 1e-4) << "the tag's alpha times the label's (a fade)";
    EXPECT_EQ(t[4].size, 20);
    EXPECT_EQ(t[4].color, base);
    EXPECT_EQ(t[5].size, 10);
    EXPECT_EQ(t[5].color, (Color{1, 0, 0, 0.5f}));

    // Other tags go as RichText::plainText drops them; what opens no tag is text.
    EXPECT_EQ(chars(styledText("<u>x</u> 1 < 2 <b", true, 10, base)), U"x 1 < 2 <b");
    EXPECT_EQ(chars(styledText("</b></color>x", true, 10, base)), U"x") << "unmatched closing tags";
    EXPECT_EQ(chars(styledText("<color=#zz0000>x", true, 10, base)), U"x");
    EXPECT_EQ(styledText("<color=#zz0000>x", true, 10, base)[0].color, base);
    // A plain label shows its tags; UTF-8 is decoded, bad bytes become U+FFFD.
    EXPECT_EQ(chars(styledText("<b>Ёж", false, 10, base)), U"<b>Ёж");
    EXPECT_EQ(chars(styledText("a\xff\xd0", false, 10, base)), U"a\ufffd\ufffd");
}

// BoxGlyphs at size 10: each character a 5-pixel cell holding a 4 x 8 box above the baseline;
// lines are 10 pixels apart, the baseline 8 below a line's top.
struct Layout : RenderFixture
{
    Layout() : RenderFixture(40, 40) {}
    TextPainter tp{glyphs};
    // Which cells of the 40 x 40 screen are inked: one character per row of a 5 x 10 grid.
    std::vector<std::string> draw(const std::string& text, TextAlignment a, float left = 0, float right = 20)
    {
        Framebuffer fb(40, 40);
        fb.clear(0, 0, 0);
        Painter p(fb);
        tp.draw(p, styledText(text, false, 10, Color::white()), a, left, 0, right, 40);
        std::vector<std::string> rows;
        for (int row = 0; row < 4; ++row) {
            std::string line;
            for (int cell = 0; cell < 8; ++cell)
                line += pixelAt(fb, cell * 5 + 1, row * 10 + 4).r > 128 ? '#' : '.';
            rows.push_back(line);
        }
        return rows;
    }
};

TEST(TextPainterTest, WrapsAtSpacesAndAligns)
{
    Layout f;
    using V = std::vector<std::string>;
    // Four cells fit in the box of 20 pixels; a line ends before the word that would not fit.
    EXPECT_EQ(f.draw("ab cd ef", TextAlignment::UpperLeft), (V{"##......", "##......", "##......", "........"}))
        << "\"cd ef\" is five cells, so it breaks too";
    EXPECT_EQ(f.draw("a\n\nb", TextAlignment::UpperLeft), (V{"#.......", "........", "#.......", "........"}));
    EXPECT_EQ(f.draw("abc", TextAlignment::UpperRight), (V{".###....", "........", "........", "........"}));
    EXPECT_EQ(f.draw("ab", TextAlignment::LowerCenter), (V{"........", "........", "........", ".##....."}));
    EXPECT_EQ(f.draw("ab cd", TextAlignment::MiddleLeft, 0, 10),
              (V{"........", "##......", "##......", "........"}));
    // A word wider than the box is never split: centred, it runs past both edges.
    EXPECT_EQ(f.draw("abcdef", TextAlignment::UpperCenter, 10, 30), (V{".######.", "........", "........", "........"}));
}

TEST(TextPainterTest, GlyphsAreCachedAndMissingOnesShowAsABox)
{
    Layout f;
    f.draw("abab", TextAlignment::UpperLeft);
    const int calls = f.glyphs->calls;
    EXPECT_EQ(calls, 2);
    f.draw("ba", TextAlignment::UpperLeft);
    EXPECT_EQ(f.glyphs->calls, calls);

    // U+1F600 is not in the fake font: a hollow box takes its place.
    Framebuffer fb(40, 40);
    fb.clear(0, 0, 0);
    Painter p(fb);
    f.tp.draw(p, styledText("\xf0\x9f\x98\x80", false, 20, Color::white()), TextAlignment::UpperLeft, 0, 0, 40, 40);
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            inked += pixelAt(fb, x, y).r > 0;
    EXPECT_GT(inked, 10);
}

} // namespace
