#pragma once

#include "platform/services/LinkOpener.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zq {

class Engine;

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

// The orientation the screen is held in; AutoRotation follows the device.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// How the device is held, as its sensors report it (set by the host).
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

const char* reachabilityName(NetworkReachability r);
const char* orientationName(ScreenOrientation o);
const char* orientationName(DeviceOrientation o);

// What the app asks of the system it runs on: quitting, running in the background, the frame rate,
// opening links, the network and the screen's orientation. One per engine; the host sets what the
// system reports (reachability, the device's orientation). Changes are written to the debug log
// ("app: ...", "network: ...") so that a run can be followed.
class Application
{
public:
    Application(Engine& e, std::unique_ptr<LinkOpener> opener);

    // The engine's application service; a headless one (links recorded, not opened) is installed
    // on first use when the host installed none.
    static Application& of(Engine& e);

    // The run ends after the current frame.
    void quit();

    bool runInBackground() const { return runInBackground_; }
    void setRunInBackground(bool on);

    int targetFrameRate() const;
    // The engine's clock follows it (a fixed-step clock steps 1/fps); 0 or less keeps the step.
    void setTargetFrameRate(int fps);

    // Opens a web, mail, phone or map link (http, https, mailto, tel, geo) with the system's
    // opener. Anything else, or a link with spaces or control characters, is refused and the
    // refusal logged: links come from content and must not start arbitrary programs or handlers.
    void openURL(const std::string& link);
    static bool isOpenableLink(std::string_view link);
    LinkOpener& linkOpener() { return *opener_; }

    NetworkReachability internetReachability() const { return reachability_; }
    void setInternetReachability(NetworkReachability r);

    // The orientation the app asked for.
    ScreenOrientation orientation() const { return orientation_; }
    void setOrientation(ScreenOrientation o);
    // Told of every orientation the app asks for (a system that can hold the screen in one: the
    // browser's Screen Orientation API).
    void setOrientationListener(std::function<void(ScreenOrientation)> f) { orientationListener_ = std::move(f); }
    DeviceOrientation deviceOrientation() const { return device_; }
    void setDeviceOrientation(DeviceOrientation d);
    // The orientation the screen is shown in: the one asked for, or with AutoRotation the device's
    // when it is held upright or sideways (otherwise the last one shown).
    ScreenOrientation currentOrientation() const { return shown_; }

private:
    void updateShown();

    Engine& engine_;
    std::unique_ptr<LinkOpener> opener_;
    bool runInBackground_ = false;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
    ScreenOrientation orientation_ = ScreenOrientation::AutoRotation;
    DeviceOrientation device_ = DeviceOrientation::Portrait;
    ScreenOrientation shown_ = ScreenOrientation::Portrait;
    std::function<void(ScreenOrientation)> orientationListener_;
};

} // namespace zq
