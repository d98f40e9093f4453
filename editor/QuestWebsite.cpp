#include "editor/QuestWebsite.h"

#include "map/MapService.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/SceneManager.h"

using namespace zq;

QuestWebsite& QuestWebsite::of(Engine& e)
{
    if (auto* s = e.findService<QuestWebsite>())
        return *s;
    auto s = std::make_shared<QuestWebsite>();
    if (auto* sm = e.findService<SceneManager>())
        s->base = sm->quest().textSetting("websiteBase", {});
    return e.installService(std::move(s));
}

std::string QuestWebsite::user(const std::string& sceneValue)
{
    return MapService::fromEnvironment(kUserVariable, sceneValue);
}

std::string QuestWebsite::password(const std::string& sceneValue)
{
    return MapService::fromEnvironment(kPasswordVariable, sceneValue);
}

std::string QuestWebsite::mediaEndpoint(std::string& whyNot) const
{
    if (base.empty()) {
        whyNot = "the quest names no website (quest.json setting \"websiteBase\")";
        return {};
    }
    if (base.back() != '/') {
        whyNot = "the website address " + base + " must end in \"/\"";
        return {};
    }
    // Every request carries the credentials: the same rule as for the map's key.
    std::string host = base.substr(0, base.size() - 1);
    if (!MapService::mayCarryKey(host, whyNot)) {
        whyNot = "the website address " + base + " is refused: the credentials go over https only";
        return {};
    }
    return base + kMediaPath;
}
