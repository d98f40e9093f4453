/*
 * Keeps the app's requests to the system and the state the host reports, and logs a change of that
 * state as it is stored. Quitting and the frame rate pass on to the engine, while a link has to
 * get through isOpenableLink before the opener sees it. The orientation asked for and the device's
 * own both feed updateShown, which works out the one on screen. Setters compare with the old value
 * before storing the new one, so repeating a value logs no change.
 */
#include "platform/services/Application.h"

#include "platform/scene/Engine.h"
#include "platform/services/RecordingLinkOpener.h"

#include <algorithm>
#include <cctype>

namespace zq {

const char* reachabilityName(NetworkReachability r)
{
    // Without a default case a compiler can warn about an enumerator that has no name here; a
    // value outside the enum ends at "?".
    switch (r) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ViaCarrier: return "ViaCarrier";
    case NetworkReachability::ViaLocalArea: return "ViaLocalArea";
    }
    return "?";
}

const char* orientationName(ScreenOrientation o)
{
    switch (o) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    return "?";
}

const char* orientationName(DeviceOrientation o)
{
    switch (o) {
    case DeviceOrientation::Unknown: return "Unknown";
    case DeviceOrientation::Portrait: return "Portrait";
    case DeviceOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case DeviceOrientation::LandscapeLeft: return "LandscapeLeft";
    case DeviceOrientation::LandscapeRight: return "LandscapeRight";
    case DeviceOrientation::FaceUp: return "FaceUp";
    case DeviceOrientation::FaceDown: return "FaceDown";
    }
    return "?";
}

Application::Application(Engine& e, std::unique_ptr<LinkOpener> opener) : engine_(e), opener_(std::move(opener))
{
    // openURL and linkOpener dereference opener_ without a test, so a null argument is replaced
    // here.
    if (!opener_)
        opener_ = std::make_unique<RecordingLinkOpener>();
}

Application& Application::of(Engine& e)
{
    if (Application* a = e.findService<Application>())
        return *a;
    return e.installService(std::make_shared<Application>(e, std::make_unique<RecordingLinkOpener>()));
}

void Application::quit()
{
    engine_.log().debug("app: quit");
    engine_.quit();
}

void Application::setRunInBackground(bool on)
{
    if (on != runInBackground_)
        engine_.log().debug(std::string("app: run in background ") + (on ? "on" : "off"));
    runInBackground_ = on;
}

int Application::targetFrameRate() const { return engine_.targetFrameRate(); }

void Application::setTargetFrameRate(int fps)
{
    // The engine holds the rate, so the comparison must come before the call that changes it.
    if (fps != engine_.targetFrameRate())
        engine_.log().debug("app: target frame rate " + std::to_string(fps));
    engine_.setTargetFrameRate(fps);
}

bool Application::isOpenableLink(std::string_view link)
{
    // Bytes are taken as unsigned: as negative chars, UTF-8 bytes from 0x80 up would count as
    // control characters and be refused.
    if (std::any_of(link.begin(), link.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return false;
    auto colon = link.find(':');
    // A bare "mailto:" ends at its colon and is refused like a link without one.
    if (colon == std::string_view::npos || colon + 1 == link.size())
        return false;
    std::string scheme(link.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string_view rest = link.substr(colon + 1);
    if (scheme == "http" || scheme == "https")
        return rest.size() > 2 && rest.substr(0, 2) == "//";
    return scheme == "mailto" || scheme == "tel" || scheme == "geo";
}

namespace {

// A refused link is shown with its control characters escaped, so it cannot break the log's lines.
std::string printable(std::string_view s)
{
    static const char* hex = "0123456789abcdef";
    // A line feed (0x0a) becomes the four characters \x0a: the high half picks '0', the low half,
    // 10, picks 'a'.
    std::string out;
    for (unsigned char c : s)
        if (c < ' ' || c == 0x7f)
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else
            out += char(c);
    return out;
}

} // namespace

void Application::openURL(const std::string& link)
{
    if (!isOpenableLink(link)) {
        engine_.log().warning("app: refused to open '" + printable(link) +
                              "': only http, https, mailto, tel and geo links without spaces are opened");
        return;
    }
    std::string whyNot;
    if (opener_->open(link, whyNot))
        engine_.log().debug("app: open '" + link + "'");
    else
        engine_.log().warning("app: could not open '" + link + "': " + whyNot);
}

void Application::setInternetReachability(NetworkReachability r)
{
    if (r != reachability_)
        engine_.log().debug(std::string("network: reachability ") + reachabilityName(r));
    reachability_ = r;
}

void Application::setOrientation(ScreenOrientation o)
{
    if (o != orientation_)
        engine_.log().debug(std::string("app: screen orientation ") + orientationName(o));
    orientation_ = o;
    // The shown orientation is settled before the listener runs, so a listener that reads
    // currentOrientation gets the new one. The listener is called even when the same orientation
    // is asked for again.
    updateShown();
    if (orientationListener_)
        orientationListener_(o);
}

void Application::setDeviceOrientation(DeviceOrientation d)
{
    if (d != device_)
        engine_.log().debug(std::string("app: device orientation ") + orientationName(d));
    device_ = d;
    updateShown();
}

void Application::updateShown()
{
    // Starting from the last result is what makes a flat device keep its picture: under
    // AutoRotation, LandscapeLeft followed by FaceUp stays LandscapeLeft. AutoRotation itself is
    // never stored in shown_.
    ScreenOrientation next = shown_;
    if (orientation_ != ScreenOrientation::AutoRotation)
        next = orientation_;
    else
        switch (device_) {
        case DeviceOrientation::Portrait: next = ScreenOrientation::Portrait; break;
        case DeviceOrientation::PortraitUpsideDown: next = ScreenOrientation::PortraitUpsideDown; break;
        case DeviceOrientation::LandscapeLeft: next = ScreenOrientation::LandscapeLeft; break;
        case DeviceOrientation::LandscapeRight: next = ScreenOrientation::LandscapeRight; break;
        default: break; // flat or unknown: the screen stays as it is
        }
    if (next != shown_)
        engine_.log().debug(std::string("app: screen shown ") + orientationName(next));
    shown_ = next;
}

} // namespace zq
