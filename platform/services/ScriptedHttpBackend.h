#pragma once

#include "platform/services/HttpClient.h"

#include <string>
#include <vector>

namespace zq {

// The HTTP backend of tests and the headless runner: no network. It keeps every request it was
// given and answers from rules: the first rule whose prefix starts the URL gives the response,
// after that many polls (frames). A request that no rule answers fails at the next poll with
// "network unreachable", as on a phone without a network, unless holdUnanswered is set; then it
// stays in flight until a test completes it.
class ScriptedHttpBackend : public HttpBackend
{
public:
    struct Rule
    {
        std::string urlPrefix; // empty: every URL
        HttpResponse response;
        int afterPolls = 1;
    };

    void answer(std::string urlPrefix, HttpResponse response, int afterPolls = 1);
    void clearRules() { rules_.clear(); }
    bool holdUnanswered = false;

    // Every request started, in order (cancelled ones included).
    const std::vector<HttpRequest>& requests() const { return requests_; }
    // Transfers in flight, oldest first.
    std::vector<std::shared_ptr<HttpTransfer>> pending() const;
    // Ends a transfer in flight with that response (from the next poll on it reads as done).
    void complete(const std::shared_ptr<HttpTransfer>& t, HttpResponse r);

    void start(const std::shared_ptr<HttpTransfer>& t) override;
    void poll() override;
    void cancel(const std::shared_ptr<HttpTransfer>& t) override;
    std::size_t active() const override { return flights_.size(); }

private:
    struct Flight
    {
        std::shared_ptr<HttpTransfer> transfer;
        bool answered = false;
        HttpResponse response;
        int pollsLeft = 0;
    };
    std::vector<Rule> rules_;
    std::vector<HttpRequest> requests_;
    std::vector<Flight> flights_;
};

} // namespace zq
