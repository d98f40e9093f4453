#include "platform/ar/CameraDevice.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/HeadlessAr.h"
#include "platform/ar/HeadlessCamera.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ObjectTracker.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ar/ArView.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/FrameSignature.h"

#include "tests/platform/render/RenderFixture.h"

using namespace zq;
using namespace zq::test;

namespace {

using P = Texture::Pixel;

std::shared_ptr<const Texture> solid(P c, int w = 4, int h = 4)
{
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return std::make_shared<const Texture>("solid", w, h, std::move(px));
}

struct SignFixture : RenderFixture
{
    HeadlessAr ar;
    ImageTargetBehaviour* target = nullptr;

    SignFixture() : RenderFixture(200, 400), ar(installHeadlessAr(ts.engine()))
    {
        ts.engine().log().setSink(nullptr);
        auto& tracker = ar.session.objectTracker();
        DataSet& ds = tracker.createDataSet();
        // A 0.2 m wide sign, twice as wide as high, in blue.
        tracker.runtimeImageSource().setFromTexture(solid({0, 0, 255, 255}, 4, 2), 0.2f, "sign");
        target = &ds.createTrackable(tracker.runtimeImageSource(), "sign");
        tracker.activateDataSet(ds);
        ts.step();
    }

    // A world canvas lying on the sign, covering its left half.
    Image& noteOnSign()
    {
        GameObject& note = ts.make("Note", &target->gameObject());
        auto& rt = makeRect(note);
        rt.setSizeDelta({100, 100});
        rt.setLocalScale({0.001f, 0.001f, 0.001f}); // 0.1 m square
        rt.setLocalEulerAngles({90, 0, 0});
        rt.setLocalPosition({-0.05f, 0.01f, 0});
        note.addComponent<Canvas>();
        Image& img = note.addComponent<Image>();
        img.setColor(Color::red());
        return img;
    }
};

TEST(SignContentTest, CameraViewShowsTheDevicePictureOrTheHeldSign)
{
    SignFixture f;
    EXPECT_EQ(f.at(5, 5), (P{112, 116, 120, 255})) << "running, no picture: the neutral view";
    EXPECT_EQ(f.at(100, 200), (P{112, 116, 120, 255})) << "no sign held up yet";

    f.ar.recogniser.showSign("sign");
    f.ts.step();
    // Held up: 0.7 of the screen's width across (140 x 70), in the middle, on a white card.
    EXPECT_EQ(f.at(100, 200), (P{0, 0, 255, 255})) << "the sign's picture in the middle";
    EXPECT_EQ(f.at(32, 167), (P{0, 0, 255, 255}));
    EXPECT_EQ(f.at(167, 232), (P{0, 0, 255, 255}));
    EXPECT_EQ(f.at(27, 200), (P{242, 242, 242, 255})) << "the card";
    EXPECT_EQ(f.at(100, 145), (P{112, 116, 120, 255}));

    // A device picture fills the screen, cropped to its shape: a 4 x 4 picture on a 1 : 2 screen
    // shows its middle half across.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            px.insert(px.end(), {std::uint8_t(x * 60), 0, 0, 255});
    f.ar.cameraBackend.setPicture(std::make_shared<const Texture>("cam", 4, 4, std::move(px)));
    f.ts.step(); // the device's picture is taken once a frame
    EXPECT_EQ(f.at(0, 0), (P{60, 0, 0, 255}));
    EXPECT_EQ(f.at(199, 399), (P{120, 0, 0, 255}));
    EXPECT_EQ(f.at(100, 200), (P{120, 0, 0, 255})) << "a real picture shows the sign itself";
    // A simulated camera whose street has no signs in it asks for the held ones to be drawn.
    f.renderer->setHeldSigns(FrameRenderer::HeldSigns::Always);
    EXPECT_EQ(f.at(100, 200), (P{0, 0, 255, 255}));
    f.renderer->setHeldSigns(FrameRenderer::HeldSigns::Never);
    f.ar.cameraBackend.setPicture(nullptr);
    f.ts.step();
    EXPECT_EQ(f.at(100, 200), (P{112, 116, 120, 255}));

    f.ar.camera.stop();
    EXPECT_EQ(f.at(100, 200), (P{0, 0, 0, 255})) << "camera off: black";
}

TEST(SignContentTest, CameraShownBelowLeavesThePictureSeeThroughAndOutOfTheSignature)
{
    SignFixture f;
    f.renderer->setCameraShownBelow(true);
    f.ar.cameraBackend.setPicture(solid({200, 0, 0, 255}));
    f.ts.step();
    EXPECT_EQ(f.at(100, 200), (P{0, 0, 0, 0})) << "the host shows the picture under the frame";
    f.box("Panel", 0, 0, 200, 100, Color{0, 0, 1, 0.5f});
    f.ts.step();
    {
        // A screenshot is what the player sees: the picture, the frame over it.
        const Texture shot = captureScreen(f.ts.engine(), CaptureFormat::Rgb);
        auto px = [&](int x, int y) { return shot.pixel(x, y); };
        EXPECT_EQ(px(100, 200), (P{200, 0, 0, 255})) << "the camera's picture";
        EXPECT_TRUE(near(px(100, 350), P{100, 0, 128, 255})) << "the half see-through panel over it";
    }
    const std::uint64_t first = frameSignature(f.ts.engine(), *f.renderer);
    f.ar.cameraBackend.setPicture(solid({0, 200, 0, 255}));
    f.ts.step();
    EXPECT_EQ(frameSignature(f.ts.engine(), *f.renderer), first) << "a new picture of the same size";
    f.ar.cameraBackend.setPicture(solid({0, 200, 0, 255}, 8, 4));
    f.ts.step();
    EXPECT_NE(frameSignature(f.ts.engine(), *f.renderer), first) << "another size crops the view otherwise";
    f.ar.cameraBackend.setPicture(nullptr);
    f.ts.step();
    EXPECT_EQ(f.at(100, 200), (P{112, 116, 120, 255})) << "no picture: the neutral view, drawn";
    f.ar.camera.stop();
    EXPECT_EQ(f.at(100, 200), (P{0, 0, 0, 255})) << "camera off: black";

    // Drawn as before without the host's picture: the same picture, a new texture, is a change.
    f.renderer->setCameraShownBelow(false);
    f.ar.camera.start();
    f.ar.cameraBackend.setPicture(solid({200, 0, 0, 255}));
    f.ts.step();
    EXPECT_EQ(f.at(100, 200), (P{200, 0, 0, 255}));
    const std::uint64_t drawn = frameSignature(f.ts.engine(), *f.renderer);
    f.ar.cameraBackend.setPicture(solid({200, 0, 0, 255}));
    f.ts.step();
    EXPECT_NE(frameSignature(f.ts.engine(), *f.renderer), drawn);
}

TEST(SignContentTest, ContentOfATrackedSignLiesOnTheSign)
{
    SignFixture f;
    Image& note = f.noteOnSign();
    f.ts.step();
    EXPECT_EQ(f.at(70, 200), (P{112, 116, 120, 255})) << "not tracked: no pose, nothing drawn";

    f.ar.recogniser.showSign("sign");
    f.ts.step();
    // The sign spans x 30..170 on the screen; the note its left half, 30..100, 70 high.
    EXPECT_EQ(f.at(60, 200), (P{255, 0, 0, 255}));
    EXPECT_EQ(f.at(36, 200), (P{255, 0, 0, 255}));
    EXPECT_EQ(f.at(36, 232), (P{255, 0, 0, 255}));
    EXPECT_EQ(f.at(130, 200), (P{0, 0, 255, 255})) << "the sign's right half shows through";
    EXPECT_EQ(f.at(60, 255), (P{112, 116, 120, 255})) << "below the sign and its white edge";

    // Turned about the sign's up axis, it is drawn in perspective: narrower, around its middle.
    note.gameObject().transform().setLocalRotation(Quat::axisAngle({0, 0, 1}, 40) * Quat::euler(90, 0, 0));
    EXPECT_EQ(f.at(65, 200), (P{255, 0, 0, 255}));
    EXPECT_EQ(f.at(33, 200), (P{0, 0, 255, 255})) << "the turned note no longer reaches the sign's edge";
    note.setColor(Color::green());
    EXPECT_EQ(f.at(65, 200), (P{0, 255, 0, 255})) << "its texture drawn again when what it shows changes";
    note.setColor(Color::red());
    note.gameObject().transform().setLocalEulerAngles({90, 0, 0});

    note.setEnabled(false);
    EXPECT_EQ(f.at(60, 200), (P{0, 0, 255, 255})) << "a disabled graphic is not drawn";
    note.setEnabled(true);
    note.gameObject().getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(f.at(60, 200), (P{0, 0, 255, 255})) << "nor is a disabled canvas";
    note.gameObject().getComponent<Canvas>()->setEnabled(true);

    f.ar.recogniser.hideSign("sign");
    f.ts.step();
    EXPECT_EQ(f.at(60, 200), (P{112, 116, 120, 255})) << "lost: gone with the sign";
}

TEST(SignContentTest, MeshesWithMaterialsInDepthOrder)
{
    SignFixture f;
    f.ar.recogniser.showSign("sign");
    // Two quads facing the camera on the sign: the near one made first, the far one second; the
    // near one must still cover the far one where they overlap.
    auto quad = [&](const char* name, float height, std::shared_ptr<Material> m) -> MeshRenderer& {
        GameObject& g = f.ts.make(name, &f.target->gameObject());
        g.transform().setLocalPosition({0, height, 0});
        g.transform().setLocalEulerAngles({90, 0, 0});
        g.transform().setLocalScale({0.1f, 0.1f, 0.1f});
        MeshRenderer& r = g.addComponent<MeshRenderer>();
        r.setMesh(BuiltInMesh::Quad);
        r.setMaterial(std::move(m));
        return r;
    };
    auto nearMat = std::make_shared<Material>();
    // Left half red, right half green; the material shows only the right half, tinted.
    nearMat->mainTexture = std::make_shared<const Texture>("rg", 2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
    nearMat->mainTextureOffset = {0.5f, 0};
    nearMat->mainTextureScale = {0.5f, 1};
    nearMat->color = Color{0.5f, 1, 1, 1};
    MeshRenderer& nearQuad = quad("Near", 0.05f, nearMat);
    auto farMat = std::make_shared<Material>();
    farMat->color = Color{1, 1, 0, 1};
    quad("Far", 0.0f, farMat).gameObject().transform().setLocalScale({0.16f, 0.16f, 0.16f});
    f.ts.step();

    EXPECT_EQ(f.at(100, 200), (P{0, 255, 0, 255})) << "the near quad, the texture's right half";
    // The far quad (0.16 m at the sign's distance: 112 px) shows around the near one.
    EXPECT_EQ(f.at(100 - 50, 200), (P{255, 255, 0, 255}));

    nearQuad.setEnabled(false);
    EXPECT_EQ(f.at(100, 200), (P{255, 255, 0, 255})) << "a disabled renderer is not drawn";
}

} // namespace

TEST(SignContentTest, PartialRedrawsDrawWhatAWholeDrawingWould)
{
    SignFixture f;
    Image& note = f.noteOnSign();
    Image& bar = f.box("Bar", 0, 380, 200, 20, Color::green()); // on the screen, over everything
    f.renderer->setDrawEveryFrame(true);
    f.renderer->setSkipUnchanged(true);
    f.renderer->setPartialRedraw(true);
    f.ar.recogniser.showSign("sign");
    f.ts.step();

    auto placeSign = [&](float up) {
        TargetPose pose = heldSignPose(currentArView(f.ts.engine(), 200, 400), f.target->width());
        pose.position.y += up;
        f.target->applyObservation({TrackingStatus::Tracked, pose, 10}, nullptr);
        f.target->reportStatus(TrackingStatus::Tracked);
    };
    const struct
    {
        const char* change;
        std::function<void()> make;
        bool partial; // only rows of the sign's content drawn again
    } steps[] = {
        {"the note on the held sign recoloured", [&] { note.setColor(Color{0, 0.5f, 1, 1}); }, true},
        {"the sign lost: its card and note go", [&] { f.ar.recogniser.hideSign("sign"); }, true},
        {"the camera stopped, the sign placed by a pose", [&] { f.ar.camera.stop(), placeSign(0); }, false},
        {"the sign moved down the screen", [&] { placeSign(-0.08f); }, true},
        {"the note turned: drawn in perspective", [&] {
             note.gameObject().transform().setLocalRotation(Quat::axisAngle({0, 0, 1}, 40) * Quat::euler(90, 0, 0));
         }, true},
        {"the sign moved up, the note turned", [&] { placeSign(0.1f); }, true},
        {"the screen's bar recoloured", [&] { bar.setColor(Color::red()); }, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.change);
        s.make();
        const long drawn = f.renderer->framesDrawn();
        f.ts.step();
        ASSERT_EQ(f.renderer->framesDrawn(), drawn + 1);
        const std::vector<std::uint8_t> got = f.renderer->framebuffer().pixels();
        const PixelBox rows = f.renderer->changedRows();
        f.renderer->draw();
        EXPECT_TRUE(got == f.renderer->framebuffer().pixels()) << "the picture differs from a whole drawing";
        EXPECT_EQ(rows.x0, 0);
        EXPECT_EQ(rows.x1, 200);
        if (s.partial) {
            EXPECT_FALSE(rows.empty());
            EXPECT_TRUE(rows.y0 > 0 && rows.y1 < 380) << rows.y0 << ".." << rows.y1;
        } else {
            EXPECT_EQ(rows.y0, 0);
            EXPECT_EQ(rows.y1, 400);
        }
    }
}
