/*
 * Plays a scripted network: start() logs the request and looks for a matching rule, poll() counts
 * answered flights down and delivers their responses, and complete() answers one by hand. A flight
 * leaves the list once delivered or cancelled, so active() and pending() cover just the unfinished
 * ones.
 */
#include "platform/services/ScriptedHttpBackend.h"

#include <algorithm>

namespace zq {

void ScriptedHttpBackend::answer(std::string urlPrefix, HttpResponse response, int afterPolls)
{
    // At least one poll, so a response is delivered by poll() and not inside start().
    rules_.push_back(Rule{std::move(urlPrefix), std::move(response), std::max(1, afterPolls)});
}

std::vector<std::shared_ptr<HttpTransfer>> ScriptedHttpBackend::pending() const
{
    std::vector<std::shared_ptr<HttpTransfer>> out;
    for (const Flight& f : flights_)
        out.push_back(f.transfer);
    return out;
}

void ScriptedHttpBackend::complete(const std::shared_ptr<HttpTransfer>& t, HttpResponse r)
{
    for (Flight& f : flights_)
        if (f.transfer == t) {
            f.answered = true;
            f.response = std::move(r);
            // The next poll takes this to 0 and delivers, whatever count a rule had set.
            f.pollsLeft = 1;
        }
}

void ScriptedHttpBackend::start(const std::shared_ptr<HttpTransfer>& t)
{
    requests_.push_back(t->request);
    Flight f{t, false, {}, 1};
    for (const Rule& r : rules_)
        if (t->request.url.starts_with(r.urlPrefix)) {
            f.answered = true;
            f.response = r.response;
            f.pollsLeft = r.afterPolls;
            break;
        }
    if (!f.answered && !holdUnanswered) {
        f.answered = true;
        f.response.error = "network unreachable";
    }
    flights_.push_back(std::move(f));
}

void ScriptedHttpBackend::poll()
{
    std::erase_if(flights_, [](Flight& f) {
        // An unanswered flight returns before the countdown and so keeps waiting. With afterPolls
        // 3 the count goes 2, 1, 0 and the third poll delivers.
        if (!f.answered || --f.pollsLeft > 0)
            return false;
        f.transfer->response = std::move(f.response);
        f.transfer->done = true;
        return true;
    });
}

void ScriptedHttpBackend::cancel(const std::shared_ptr<HttpTransfer>& t)
{
    std::erase_if(flights_, [&](const Flight& f) { return f.transfer == t; });
}

} // namespace zq
