#include "map/MapService.h"

#include "platform/scene/Engine.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/services/WebAddress.h"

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

bool MapService::mayCarryKey(const std::string& url, std::string& whyNot)
{
    std::string why;
    if (maySendSecrets(url, why))
        return true;
    whyNot = why + ": the key goes over https only";
    return false;
}
