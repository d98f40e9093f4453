#pragma once

// A scene drawn by the renderer: a small screen, a root canvas, UI objects on it, and glyphs from
// a fake rasteriser whose every character is a solid box of known size (so text tests can say
// exactly which pixels a letter covers).

#include "platform/render/FrameRenderer.h"
#include "platform/render/GlyphRasteriser.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestObjects.h"

#include <gtest/gtest.h>

namespace zq::test {

// Every character is an advance-wide cell with a box of (advance - 1) x ascender above the
// baseline; the ascender is 0.8 of the size, the line height the size; 'W' is twice as wide.
// Characters above U+FFFF are missing.
class BoxGlyphs : public GlyphRasteriser
{
public:
    FontMetrics metrics(FontStyle, int size) override { return {size * 0.8f, size * 0.2f, float(size)}; }
    bool rasterise(FontStyle, int size, char32_t ch, GlyphBitmap& out) override
    {
        ++calls;
        if (ch > 0xffff)
            return false;
        const int adv = (ch == 'W' ? 2 : 1) * size / 2;
        out.advance = float(adv);
        out.left = 0;
        out.top = static_cast<int>(size * 0.8f);
        out.width = ch == ' ' ? 0 : adv - 1;
        out.height = ch == ' ' ? 0 : out.top;
        out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 255);
        return true;
    }
    int calls = 0;
};

inline Texture::Pixel pixelAt(const Framebuffer& fb, int x, int y)
{
    const std::uint8_t* p = fb.row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline ::testing::AssertionResult near(Texture::Pixel got, Texture::Pixel want, int tol = 2)
{
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is " << int(got.r) << " " << int(got.g) << " " << int(got.b)
                                         << ", expected " << int(want.r) << " " << int(want.g) << " "
                                         << int(want.b);
}

struct RenderFixture
{
    TestScene ts;
    std::shared_ptr<BoxGlyphs> glyphs = std::make_shared<BoxGlyphs>();
    GameObject* canvas = nullptr;
    FrameRenderer* renderer = nullptr;

    explicit RenderFixture(int width = 100, int height = 200)
    {
        canvas = &makeCanvas(ts, width, height);
        renderer = &FrameRenderer::install(ts.engine(), glyphs);
    }

    // A UI object of that rectangle (screen pixels, origin lower left) under parent (the canvas).
    GameObject& rect(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr)
    {
        GameObject& g = makeUi(ts, name, parent ? *parent : *canvas);
        auto& rt = static_cast<RectTransform&>(g.transform());
        rt.setAnchorMin({0, 0});
        rt.setAnchorMax({0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta({w, h});
        Vec2 origin{0, 0};
        if (parent) {
            Rect pr = static_cast<RectTransform&>(parent->transform()).worldRect();
            origin = {pr.x, pr.y};
        }
        rt.setAnchoredPosition({x - origin.x, y - origin.y});
        return g;
    }
    Image& box(const std::string& name, float x, float y, float w, float h, Color c, GameObject* parent = nullptr)
    {
        Image& img = rect(name, x, y, w, h, parent).addComponent<Image>();
        img.setColor(c);
        return img;
    }

    // The scene drawn as it stands now.
    const Framebuffer& frame()
    {
        renderer->draw();
        return renderer->framebuffer();
    }
    // The pixel at x and y from the top of the screen.
    Texture::Pixel at(int x, int y) { return pixelAt(frame(), x, y); }
};

} // namespace zq::test
