#include "platform/render/FrameCapture.h"

#include "platform/scene/Routine.h"
#include "tests/platform/render/RenderFixture.h"

using namespace zq;
using namespace zq::test;

namespace {

TEST(FrameCaptureTest, ReadsARectangleWithTheOriginAtTheLowerLeft)
{
    RenderFixture f(100, 200);
    f.box("Red", 10, 20, 30, 40, Color::red());                  // x 10..40, y 20..60 from the bottom
    f.box("Half", 50, 0, 10, 10, Color{0, 0, 1, 0.5f});           // over the black background
    f.ts.step();

    // The red box with a pixel's margin around it, reaching past the screen's left edge.
    Texture t = captureFrame(f.ts.engine(), Rect{-2, 19, 44, 42}, CaptureFormat::Rgba);
    ASSERT_EQ(t.width(), 44);
    ASSERT_EQ(t.height(), 42);
    EXPECT_EQ(t.pixel(0, 0), (Texture::Pixel{0, 0, 0, 0}));            // outside the screen
    EXPECT_EQ(t.pixel(2, 0), (Texture::Pixel{0, 0, 0, 255}));          // the top margin row, on screen
    EXPECT_EQ(t.pixel(12, 1), (Texture::Pixel{255, 0, 0, 255}));       // the box's top left pixel
    EXPECT_EQ(t.pixel(41, 40), (Texture::Pixel{255, 0, 0, 255}));      // its bottom right pixel
    EXPECT_EQ(t.pixel(42, 41), (Texture::Pixel{0, 0, 0, 255}));        // below and right of it

    // RGB: alpha is opaque even where nothing was read; the half-blue box is blended.
    Texture rgb = captureFrame(f.ts.engine(), Rect{-1, 0, 62, 1}, CaptureFormat::Rgb);
    EXPECT_EQ(rgb.pixel(0, 0), (Texture::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(rgb.pixel(55, 0), (Texture::Pixel{0, 0, 128, 255}));

    Texture whole = captureScreen(f.ts.engine());
    EXPECT_EQ(whole.width(), 100);
    EXPECT_EQ(whole.height(), 200);
    EXPECT_EQ(whole.pixel(10, 200 - 60), (Texture::Pixel{255, 0, 0, 255}));
}

TEST(FrameCaptureTest, DrawsOnlyWhenAskedAndOncePerFrame)
{
    RenderFixture f;
    Image& img = f.box("Box", 0, 0, 100, 200, Color::green());
    std::vector<long> drawn;
    f.renderer->addFrameDrawnListener([&](const Framebuffer&, long frame) { drawn.push_back(frame); });

    f.ts.step(3);
    EXPECT_TRUE(drawn.empty()) << "a headless run draws nothing unasked";
    EXPECT_EQ(f.renderer->drawnFrame(), -1);

    // A capture between frames draws the frame as it stands, once.
    captureScreen(f.ts.engine());
    captureFrame(f.ts.engine(), Rect{0, 0, 5, 5});
    EXPECT_EQ(drawn, (std::vector<long>{3}));

    // A request draws in the next frame's drawing phase, before end-of-frame waits see it.
    f.renderer->requestFrame();
    img.setColor(Color::red());
    f.ts.step();
    EXPECT_EQ(drawn, (std::vector<long>{3, 4}));
    EXPECT_EQ(captureScreen(f.ts.engine()).pixel(1, 1), (Texture::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(drawn.size(), 2u) << "the frame was drawn already";
    f.ts.step();
    EXPECT_EQ(drawn.size(), 2u) << "a request is for one frame";

    f.renderer->setDrawEveryFrame(true);
    f.ts.step(2);
    EXPECT_EQ(drawn, (std::vector<long>{3, 4, 6, 7}));
}

// A screenshot taken by the game: change the screen in update, wait for the end of the frame,
// read the picture.
class Screenshooter : public Component
{
public:
    Image* image = nullptr;
    Texture shot;
    void update() override
    {
        if (engine().frameCount() == 2) {
            image->setColor(Color::red());
            startRoutine(take());
        }
    }
    Routine take()
    {
        co_await endOfFrame();
        shot = captureScreen(engine());
    }
};

TEST(FrameCaptureTest, EndOfFrameSeesTheFinishedFrame)
{
    for (bool requested : {false, true}) {
        SCOPED_TRACE(requested ? "drawn in the drawing phase" : "drawn for the capture");
        RenderFixture f;
        Image& img = f.box("Box", 0, 0, 100, 200, Color::green());
        auto& s = f.ts.make("Shooter").addComponent<Screenshooter>();
        s.image = &img;
        f.ts.step();
        if (requested)
            f.renderer->setDrawEveryFrame(true);
        f.ts.step();
        ASSERT_FALSE(s.shot.empty());
        EXPECT_EQ(s.shot.pixel(50, 50), (Texture::Pixel{255, 0, 0, 255}));
        EXPECT_EQ(f.renderer->drawnFrame(), 2);
    }
}

TEST(FrameCaptureTest, RefusesWithoutARendererOrPixels)
{
    TestScene ts;
    EXPECT_THROW(captureScreen(ts.engine()), std::logic_error);
    RenderFixture f;
    EXPECT_THROW(captureFrame(f.ts.engine(), Rect{10, 10, 0.2f, 5}), std::invalid_argument);
}

} // namespace
