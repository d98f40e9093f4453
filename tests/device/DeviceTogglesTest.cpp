/*
 * Each test builds its objects in a headless engine, sets a component's references or options,
 * starts it with step() or setActive(true), and calls its toggle or switches its object. The
 * checks then read what the component left on the icons, camera, mixer or application, so they
 * cover the effect and the component's own flag together. Options are set while an object is
 * inactive when its activation hook is the thing under test.
 */
#include "device/AMixer.h"
#include "device/FlashLigh.h"
#include "device/FlashlightController.h"
#include "device/OrientationHandler.h"
#include "device/SceneOrientation.h"
#include "platform/ar/CameraDevice.h"
#include "platform/media/AudioMixer.h"
#include "platform/assets/AudioMixerSnapshot.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"
#include "tests/helpers/GameWorld.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

class DeviceToggles : public GameWorld
{
protected:
    Application& app() { return Application::of(engine()); }
};

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};

} // namespace

TEST_F(DeviceToggles, TorchIconsSwapAndTwoTogglesComeBackWithOrWithoutATorch)
{
    // Both passes run in the same engine, and the first pass leaves its objects behind. With no
    // torch the flag and icons must still flip while the camera stays dark.
    for (bool hasTorch : {true, false}) {
        SCOPED_TRACE(hasTorch);
        HeadlessAr device = installHeadlessAr(engine(), HeadlessArOptions{hasTorch, {}});
        // The icons start as they should look with the flag off: OffIcon hidden, OnIcon shown. The
        // first toggle swaps them, the second restores them.
        GameObject& off = ui("OffIcon", nullptr, false);
        GameObject& on = ui("OnIcon");
        auto& icons = make("Torch").addComponent<FlashLigh>();
        icons.OffIcon = Ref<GameObject>(&off);
        icons.OnIcon = Ref<GameObject>(&on);
        Image& icon = ui("TorchIcon").addComponent<Image>();
        auto& tint = make("Torch2").addComponent<FlashlightController>();
        tint.Icon = Ref<Image>(&icon);
        step();
        EXPECT_FALSE(device.camera.torchOn()) << "nothing is applied at start";

        icons.ToggleLight();
        EXPECT_TRUE(icons.flashEnabled());
        EXPECT_EQ(device.camera.torchOn(), hasTorch);
        EXPECT_TRUE(off.activeSelf());
        EXPECT_FALSE(on.activeSelf());
        icons.ToggleLight();
        EXPECT_FALSE(icons.flashEnabled());
        EXPECT_FALSE(device.camera.torchOn());
        EXPECT_FALSE(off.activeSelf());
        EXPECT_TRUE(on.activeSelf());

        // The two components keep separate flags. The torch is dark again by now, so this toggle
        // also starts from off.
        tint.ToggleLight();
        EXPECT_TRUE(tint.flashEnabled());
        EXPECT_EQ(device.camera.torchOn(), hasTorch);
        EXPECT_EQ(icon.color(), kRed);
        tint.ToggleLight();
        EXPECT_FALSE(tint.flashEnabled());
        EXPECT_EQ(icon.color(), kWhite);
    }
}

TEST_F(DeviceToggles, SoundToggleMovesBetweenSnapshotsOverOneSecondAndColoursItsImage)
{
    // The mixer component gets no reference to the image; it has to find one on its own object.
    // The Bare object below has none for that reason.
    GameObject& button = ui("Sound");
    Image& image = button.addComponent<Image>();
    auto& mixer = button.addComponent<AMixer>();
    mixer.def = std::make_shared<AudioMixerSnapshot>("Normal");
    mixer.mMute = std::make_shared<AudioMixerSnapshot>("Muted");
    step();
    AudioMixer& audio = AudioMixer::of(engine());

    mixer.MusicToggle();
    EXPECT_TRUE(mixer.musicMute);
    EXPECT_EQ(image.color(), kRed);
    EXPECT_EQ(audio.targetSnapshot(), "Muted");
    // The two runs bracket the one-second transition: at 0.9 s the target is set but not yet
    // current, at 1.1 s it is.
    runFor(0.9);
    EXPECT_NE(audio.currentSnapshot(), "Muted");
    runFor(0.2);
    EXPECT_EQ(audio.currentSnapshot(), "Muted") << "reached after 1.0 s";

    mixer.MusicToggle();
    EXPECT_FALSE(mixer.musicMute);
    EXPECT_EQ(image.color(), kWhite);
    runFor(1.1);
    EXPECT_EQ(audio.currentSnapshot(), "Normal");

    // Without an image the flag and the snapshot change, then the call ends.
    auto& bare = make("Bare").addComponent<AMixer>();
    bare.def = mixer.def;
    bare.mMute = mixer.mMute;
    // The throw comes after the state has changed. The mixer had settled on Normal, so a Muted
    // target afterwards can only come from this call.
    EXPECT_THROW(bare.MusicToggle(), MissingReference);
    EXPECT_TRUE(bare.musicMute);
    EXPECT_EQ(audio.targetSnapshot(), "Muted");
}

TEST_F(DeviceToggles, OrientationHandlerHoldsPortraitAndMayFreeRotationWhenDisabled)
{
    for (bool autoOndisable : {false, true}) {
        SCOPED_TRACE(autoOndisable);
        // Starting from landscape means the portrait seen below must come from the handler.
        // Disabling never brings this landscape back: it leaves portrait or frees rotation.
        app().setOrientation(ScreenOrientation::LandscapeRight);
        // Created inactive so that autoOndisable is set before the handler is first enabled.
        GameObject& panel = make("Panel", nullptr, false);
        panel.addComponent<OrientationHandler>().autoOndisable = autoOndisable;
        panel.setActive(true);
        EXPECT_EQ(app().orientation(), ScreenOrientation::Portrait);
        panel.setActive(false);
        EXPECT_EQ(app().orientation(),
                  autoOndisable ? ScreenOrientation::AutoRotation : ScreenOrientation::Portrait);
    }
}

TEST_F(DeviceToggles, SceneOrientationSetsTheChosenOrientationWhenCreated)
{
    using O = SceneOrientation::Orientation;
    struct Case
    {
        O chosen;
        ScreenOrientation set;
    };
    // The starting orientation is PortraitUpsideDown, which no named choice produces, so each of
    // the first three rows shows a real change. The value 7 matches no enumerator and must leave
    // the orientation alone.
    const Case cases[] = {
        {O::AUTOROTATION, ScreenOrientation::AutoRotation},
        {O::PORTRAIT, ScreenOrientation::Portrait},
        {O::LANDSCAPE, ScreenOrientation::LandscapeLeft},
        {static_cast<O>(7), ScreenOrientation::PortraitUpsideDown}, // unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.chosen));
        app().setOrientation(ScreenOrientation::PortraitUpsideDown);
        GameObject& g = make("Scene", nullptr, false);
        auto& so = g.addComponent<SceneOrientation>();
        so.sceneOrientation = c.chosen;
        EXPECT_EQ(app().orientation(), ScreenOrientation::PortraitUpsideDown) << "not before creation";
        g.setActive(true);
        EXPECT_EQ(app().orientation(), c.set);
        // Put back first, otherwise the direct call would have nothing visible to do.
        app().setOrientation(ScreenOrientation::PortraitUpsideDown);
        so.SetSceneOrientation();
        EXPECT_EQ(app().orientation(), c.set) << "and again when called";
    }
}
