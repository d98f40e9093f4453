/*
 * Most of this passes engine events straight to the page's sound and screen; only the camera
 * permission keeps state, so that a change is acted on once.
 */
#include "web/BrowserDevices.h"

#include "platform/backends/web/BrowserScreen.h"
#include "platform/backends/web/WebAudioOutput.h"
#include "platform/backends/webcam/BrowserCamera.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AvRecorder.h"
#include "platform/services/Application.h"
#include "platform/services/Permissions.h"

namespace zq {

void BrowserDevices::install(Engine& e, WebAudioOutput& audio)
{
    // The listener holds audio by reference, so audio must live as long as the recorder can still
    // send events.
    AvRecorder::of(e).setListener([&audio](const AvEvent& ev) { audio.onEvent(ev); });
    Application::of(e).setOrientationListener(BrowserScreen::holdOrientation);
    e.installService(std::make_shared<BrowserDevices>(audio));
    BrowserScreen::keepAwake(true);
}

void BrowserDevices::inputPhase(Engine& e)
{
    const int camera = BrowserCamera::permission();
    // Starting from 0, an answer of 1 grants once, and later frames that still read 1 return here.
    if (camera == cameraPermission_)
        return;
    cameraPermission_ = camera;
    // Any other value is remembered but neither grants nor revokes.
    if (camera == 1)
        Permissions::of(e).grant(Permissions::kCamera);
    else if (camera == 2)
        Permissions::of(e).revoke(Permissions::kCamera);
}

void BrowserDevices::frameEndPhase(Engine& e)
{
    // Sent every frame without comparing, so no volume change needs to be announced.
    audio_.setMasterVolume(AudioMixer::of(e).volume());
}

void BrowserDevices::onPause(Engine&, bool paused)
{
    audio_.setPaused(paused);
}

void BrowserDevices::onQuit(Engine&)
{
    BrowserScreen::keepAwake(false);
}

} // namespace zq
