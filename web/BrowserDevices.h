#pragma once

#include "platform/scene/Engine.h"

namespace zq {

class WebAudioOutput;

// What ties the page's device services to the running game, once a frame and at its pauses: the
// camera permission as the browser last answered it (read by the phone's permissions), the
// mixer's volume for the sound, the sound paused while the page is hidden, the orientation the
// game asks for, and the screen kept on until the game quits. Installed before the first scene
// loads, so that what it asks for as it loads counts too.
class BrowserDevices : public EngineSystem
{
public:
    // The sound outlives the engine (its last frame may still stop sounds): the page owns it.
    static void install(Engine& e, WebAudioOutput& audio);

    explicit BrowserDevices(WebAudioOutput& audio) : audio_(audio) {}
    void inputPhase(Engine& e) override;
    void frameEndPhase(Engine& e) override;
    void onPause(Engine& e, bool paused) override;
    void onQuit(Engine& e) override;

private:
    WebAudioOutput& audio_;
    int cameraPermission_ = 0;
};

} // namespace zq
