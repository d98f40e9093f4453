/*
 * Keeps permission grants and a queue of unanswered requests that the input phase settles. A
 * request is queued at once; inputPhase later takes the answer set for that name, or else the
 * default, and calls grant or revoke or keeps the request open.
 */
#include "platform/services/Permissions.h"

#include <algorithm>

namespace zq {

Permissions& Permissions::of(Engine& e)
{
    if (auto* p = e.findService<Permissions>())
        return *p;
    return e.installService(std::make_shared<Permissions>(e));
}

bool Permissions::hasUserAuthorizedPermission(const std::string& name) const
{
    auto it = granted_.find(name);
    return it != granted_.end() && it->second;
}

void Permissions::requestUserPermission(const std::string& name)
{
    requests_.push_back(name);
    engine_.log().debug("permission: asks for " + name);
    // A repeated request joins the history again but opens no second dialog for the same name.
    if (std::find(open_.begin(), open_.end(), name) == open_.end())
        open_.push_back(name);
}

void Permissions::grant(const std::string& name)
{
    granted_[name] = true;
    engine_.log().debug("permission: " + name + " granted");
}

void Permissions::revoke(const std::string& name)
{
    granted_[name] = false;
    engine_.log().debug("permission: " + name + " refused");
}

void Permissions::inputPhase(Engine&)
{
    std::vector<std::string> still;
    // open_ is emptied first; ignored names go back in their old order through still.
    for (const std::string& name : std::exchange(open_, {})) {
        auto it = answers_.find(name);
        const Answer a = it == answers_.end() ? defaultAnswer_ : it->second;
        if (a == Answer::Grant)
            grant(name);
        else if (a == Answer::Refuse)
            revoke(name);
        else
            still.push_back(name);
    }
    open_ = std::move(still);
}

} // namespace zq
