// Where the phone's screen and the tray go in a window, and which screen pixel a window pixel is.

#include "platform/desktop/WindowLayout.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(WindowLayout, TheScreenFitsAboveTheTrayWithItsProportionsKept)
{
    struct Case
    {
        const char* name;
        int windowW, windowH, tray;
        WindowRect screen, trayRect;
    };
    const Case cases[] = {
        {"exact half size", 540, 1100, 140, {0, 0, 540, 960}, {0, 960, 540, 140}},
        {"too wide: bars at the sides", 1000, 1100, 140, {230, 0, 540, 960}, {0, 960, 1000, 140}},
        {"too tall: bars above and below", 540, 1300, 140, {0, 100, 540, 960}, {0, 1160, 540, 140}},
        {"no tray", 270, 480, 0, {0, 0, 270, 480}, {0, 480, 270, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLayout l(c.windowW, c.windowH, 1080, 1920, c.tray);
        EXPECT_EQ(l.screen(), c.screen);
        EXPECT_EQ(l.tray(), c.trayRect);
    }
}

TEST(WindowLayout, WindowPixelsMapOntoScreenPixelsWithYUp)
{
    WindowLayout l(1000, 1100, 1080, 1920, 140); // the screen at x 230..770, half size
    auto top = l.toScreen(230, 0);
    ASSERT_TRUE(top);
    EXPECT_FLOAT_EQ(top->x, 1);    // the centre of the first window pixel, in screen pixels
    EXPECT_FLOAT_EQ(top->y, 1919); // the top of the window is the top of the screen
    auto bottom = l.toScreen(769, 959);
    ASSERT_TRUE(bottom);
    EXPECT_FLOAT_EQ(bottom->x, 1079);
    EXPECT_FLOAT_EQ(bottom->y, 1);
    EXPECT_FALSE(l.toScreen(229, 10));  // the bar beside the screen
    EXPECT_FALSE(l.toScreen(500, 960)); // the tray
    // A drag that leaves the screen is held at its edge.
    EXPECT_EQ(l.toScreenClamped(0, 2000), Vec2(0, 0));
    EXPECT_EQ(l.toScreenClamped(5000, -30), Vec2(1080, 1920));
}

TEST(WindowLayout, TheFirstWindowFitsNineTenthsOfTheDisplay)
{
    // 1080 high: 972 usable, less the tray, for 1920 screen pixels.
    WindowRect w = WindowLayout::initialWindow(1920, 1080, 1080, 1920, 140);
    EXPECT_EQ(w.height, 972);
    EXPECT_EQ(w.width, 468); // 1080 * 832 / 1920
    // Never larger than the screen itself.
    WindowRect big = WindowLayout::initialWindow(4000, 4000, 1080, 1920, 140);
    EXPECT_EQ(big.width, 1080);
    EXPECT_EQ(big.height, 1920 + 140);
}

TEST(WindowLayout, TheWindowTakesTheDisplaysHeightWithTheTrayBesideAndNeverTurnsIllegible)
{
    struct Case
    {
        const char* name;
        int usableW, usableH;
        int screenH; // of the phone's screen in the window
    };
    const Case cases[] = {
        {"a 1920 x 1080 display", 1920, 1040, 1040},
        {"a 1024 x 600 display: the whole height, not 400 pixels", 1024, 568, 568},
        {"a tall narrow one: the tray and the screen share the width", 700, 2000, 871},
        {"a display too small for legible text: the smallest legible window", 300, 300, 538},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowRect w = WindowLayout::sideTrayWindow(c.usableW, c.usableH, 1080, 1920, 13);
        WindowLayout l(w.width, w.height, 1080, 1920, WindowLayout::sideTrayWidth(w.height, 13),
                       WindowLayout::TraySide::Right);
        EXPECT_NEAR(l.screen().height, c.screenH, 2);
        if (c.usableH >= 600) {
            EXPECT_LE(w.width, c.usableW);
        }
        // 28-pixel text shown at least 7.8 pixels high.
        EXPECT_GE(28.0 / l.scale(), 7.8);
        EXPECT_NEAR(l.tray().x, l.screen().x + l.screen().width, 1);
        EXPECT_EQ(l.tray().x + l.tray().width, w.width);
    }
}

} // namespace
} // namespace zq
