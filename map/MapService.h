#pragma once

#include <string>

namespace zq {
class Engine;
}

// Where the static map pictures come from and the key they are asked with, as the quest sets it
// (quest.json settings "mapHost" and "mapIconHost"; the environment variable ZANDOR_MAPS_API_KEY
// overrides the scene's key). A browser page reads another origin's picture only where that
// server allows it: there the setting "mapProxy" (scheme and host of a server that passes the
// same path and query on to the map service and allows the page to read the answer) takes the
// place of "mapHost", and is held to the same rules. Installed on the engine on first use; tests
// install their own.
struct MapService
{
    static constexpr const char* kPath = "/maps/api/staticmap";
    static constexpr const char* kIconPath = "/mapfiles/kml/shapes/open-diamond.png";
    static constexpr const char* kKeyVariable = "ZANDOR_MAPS_API_KEY";

    std::string host = "https://maps.googleapis.com"; // scheme and host, no trailing slash
    std::string iconHost = "https://maps.google.com";
    // Empty: none; in place of host where only allowed origins are read.
    std::string proxy;
    double connectTimeout = 10; // seconds
    double totalTimeout = 30;

    static MapService& of(zq::Engine& e);
    // The key to send: the environment's when set, else the scene's.
    static std::string apiKey(const std::string& sceneKey) { return fromEnvironment(kKeyVariable, sceneKey); }
    // The value of that environment variable when it is set and not empty, else sceneValue: how
    // a secret set in the scene is overridden on a machine.
    static std::string fromEnvironment(const char* variable, const std::string& sceneValue);
    // Whether a request with a key may go to that address (parsed as libcurl will): HTTPS
    // anywhere, plain HTTP only to this machine (127.0.0.0/8, ::1, localhost), for tests, and
    // never with user info. Says why not otherwise.
    static bool mayCarryKey(const std::string& url, std::string& whyNot);
};
