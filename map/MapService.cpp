#include "map/MapService.h"

#include "platform/scene/Engine.h"
#include "platform/scenefiles/SceneManager.h"

#include <cstdlib>

using namespace zq;

MapService& MapService::of(Engine& e)
{
    if (auto* s = e.findService<MapService>())
        return *s;
    auto s = std::make_shared<MapService>();
    if (auto* sm = e.findService<SceneManager>()) {
        s->host = sm->quest().textSetting("mapHost", s->host);
        s->iconHost = sm->quest().textSetting("mapIconHost", s->iconHost);
        while (!s->host.empty() && s->host.back() == '/')
            s->host.pop_back();
        while (!s->iconHost.empty() && s->iconHost.back() == '/')
            s->iconHost.pop_back();
    }
    return e.installService(std::move(s));
}

std::string MapService::fromEnvironment(const char* variable, const std::string& sceneValue)
{
    const char* env = std::getenv(variable);
    return env && *env ? std::string(env) : sceneValue;
}

bool MapService::mayCarryKey(const std::string& host, std::string& whyNot)
{
    if (host.starts_with("https://") && host.size() > 8)
        return true;
    if (host.starts_with("http://")) {
        std::string rest = host.substr(7);
        rest = rest.substr(0, rest.find('/'));
        std::string name = rest;
        if (name.starts_with("[")) {
            name = name.substr(0, name.find(']') + 1);
        } else {
            name = name.substr(0, name.find(':'));
        }
        if (name == "127.0.0.1" || name == "localhost" || name == "[::1]")
            return true;
        whyNot = "the map host " + host + " is plain http: the key goes over https only";
        return false;
    }
    whyNot = "the map host '" + host + "' is not an https address";
    return false;
}
