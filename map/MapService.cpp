/*
 * Supplies the map addresses and decides which key is used and where it may go. The settings are
 * read from the quest on the first call of `of` and kept on the engine; later calls return that
 * same object.
 */
#include "map/MapService.h"

#include "platform/scene/Engine.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/services/HttpClient.h"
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
        s->proxy = sm->quest().textSetting("mapProxy", {});
        // The paths begin with a slash, so one left on a host would be doubled. Trimming comes
        // before the proxy is copied into host.
        for (std::string* a : {&s->host, &s->iconHost, &s->proxy})
            while (!a->empty() && a->back() == '/')
                a->pop_back();
        // The icon's address is read by the map service, not by the page: it stays as it is.
        if (!s->proxy.empty() && HttpClient::of(e).backend().readsOnlyAllowedOrigins())
            s->host = s->proxy;
    }
    return e.installService(std::move(s));
}

std::string MapService::fromEnvironment(const char* variable, const std::string& sceneValue)
{
    const char* env = std::getenv(variable);
    // A variable that is set but empty counts as not set.
    return env && *env ? std::string(env) : sceneValue;
}

bool MapService::mayCarryKey(const std::string& url, std::string& whyNot)
{
    std::string why;
    if (maySendSecrets(url, why))
        return true;
    // whyNot is written on refusal; on success the caller's text stays untouched.
    whyNot = why + ": the key goes over https only";
    return false;
}
