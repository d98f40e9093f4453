/*
 * Keeps the address and credentials for picture uploads in one service per engine. mustAsk tells
 * an upload to wait and puts the question to the host, give or refuse ends that question, and
 * forgetGiven drops the answer so that the other sources count again. mediaEndpoint checks the
 * address before credentials go to it.
 */
#include "editor/QuestWebsite.h"

#include "map/MapService.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/services/WebAddress.h"

using namespace zq;

QuestWebsite& QuestWebsite::of(Engine& e)
{
    if (auto* s = e.findService<QuestWebsite>())
        return *s;
    auto s = std::make_shared<QuestWebsite>();
    // Read only at creation: if the scene manager is not installed by the first call, base stays
    // empty.
    if (auto* sm = e.findService<SceneManager>())
        s->base = sm->quest().textSetting("websiteBase", {});
    return e.installService(std::move(s));
}

std::string QuestWebsite::user(const std::string& sceneValue) const
{
    // One flag switches user and password together, so a given user is never paired with an
    // environment password.
    return given_ ? givenUser_ : MapService::fromEnvironment(kUserVariable, sceneValue);
}

std::string QuestWebsite::password(const std::string& sceneValue) const
{
    return given_ ? givenPassword_ : MapService::fromEnvironment(kPasswordVariable, sceneValue);
}

bool QuestWebsite::mustAsk(const std::string& sceneUser, const std::string& scenePassword)
{
    // One missing half is enough to ask. With no host to ask, the answer is false even when both
    // are empty.
    if (!askOrganiser || (!user(sceneUser).empty() && !password(scenePassword).empty()))
        return false;
    if (!asking_) {
        // Set before the callback, so an answer given from inside it is not overwritten.
        asking_ = true;
        askOrganiser(base);
    }
    return true;
}

void QuestWebsite::give(std::string user, std::string password)
{
    // Half an answer counts as a refusal and leaves any earlier given pair in place.
    if (user.empty() || password.empty()) {
        refuse();
        return;
    }
    givenUser_ = std::move(user);
    givenPassword_ = std::move(password);
    given_ = true;
    asking_ = false;
}

void QuestWebsite::refuse() { asking_ = false; }

void QuestWebsite::forgetGiven()
{
    given_ = false;
    givenUser_.clear();
    givenPassword_.clear();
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
    // Every request carries the credentials: the same rule as for the map's key, on the address
    // as libcurl reads it. A query or fragment in the base would swallow the endpoint's path.
    std::string why;
    // If parsing fails, both branches below are skipped and the refusal rests on the reason left
    // in why.
    const std::optional<WebAddress> parsed = WebAddress::parse(base, why);
    // A base ending in "?x=/" passes the slash test, yet the media path would land in its query.
    if (parsed && (!parsed->query.empty() || !parsed->fragment.empty() || base.find_first_of("?#") != std::string::npos))
        why = "it holds a query or fragment";
    else if (parsed)
        maySendSecrets(base + kMediaPath, why);
    if (!why.empty()) {
        whyNot = "the website address " + base + " is refused (" + why + "): the credentials go over https only";
        return {};
    }
    return base + kMediaPath;
}
