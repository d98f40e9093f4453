#pragma once

#include <functional>
#include <string>

namespace zq {
class Engine;
}

// The quest's website, where editor mode uploads pictures: its base address (quest.json setting
// "websiteBase", an address ending in "/") and the REST API credentials, which the scene sets and
// the environment may override (ZANDOR_WP_CK_KEY, ZANDOR_WP_CS_KEY). A host without an environment
// of the organiser's (a page) gives them in its place, asked for when an upload is about to go out
// without them. Installed on first use; tests install their own.
struct QuestWebsite
{
    static constexpr const char* kMediaPath = "wp-json/wp/v2/media";
    static constexpr const char* kUserVariable = "ZANDOR_WP_CK_KEY";
    static constexpr const char* kPasswordVariable = "ZANDOR_WP_CS_KEY";

    std::string base; // empty: the quest names no website
    double connectTimeout = 10; // seconds
    double totalTimeout = 60;

    // Set by a host that can ask the organiser (a page): shows the question, whose answer comes in
    // a later frame through give() or refuse(). Empty: nobody to ask.
    std::function<void(const std::string& site)> askOrganiser;

    static QuestWebsite& of(zq::Engine& e);
    // The credential to send: the host's when it gave them, else the environment's value when
    // set, else the scene's.
    std::string user(const std::string& sceneValue) const;
    std::string password(const std::string& sceneValue) const;

    // Whether an upload with these scene values must wait for the organiser: no user or no
    // password, and a host that can ask. Asks (once for all uploads waiting) when so.
    bool mustAsk(const std::string& sceneUser, const std::string& scenePassword);
    bool asking() const { return asking_; }
    // The host's answer. Given credentials are kept in memory for the engine's life; a refusal
    // ends the question, and the next upload asks again.
    void give(std::string user, std::string password);
    void refuse();
    // The site refused what the organiser gave: the next upload asks again.
    void forgetGiven();
    bool hasGiven() const { return given_; }

    // The media endpoint; empty, with the reason, when the base address may not carry
    // credentials: it must be https, or plain http on this machine (127.0.0.1, ::1, localhost)
    // for tests, and end in "/".
    std::string mediaEndpoint(std::string& whyNot) const;

private:
    bool asking_ = false;
    bool given_ = false;
    std::string givenUser_;
    std::string givenPassword_;
};
