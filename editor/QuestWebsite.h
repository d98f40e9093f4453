#pragma once

#include <string>

namespace zq {
class Engine;
}

// The quest's website, where editor mode uploads pictures: its base address (quest.json setting
// "websiteBase", an address ending in "/") and the REST API credentials, which the scene sets and
// the environment may override (ZANDOR_WP_CK_KEY, ZANDOR_WP_CS_KEY). Installed on first use; tests
// install their own.
struct QuestWebsite
{
    static constexpr const char* kMediaPath = "wp-json/wp/v2/media";
    static constexpr const char* kUserVariable = "ZANDOR_WP_CK_KEY";
    static constexpr const char* kPasswordVariable = "ZANDOR_WP_CS_KEY";

    std::string base; // empty: the quest names no website
    double connectTimeout = 10; // seconds
    double totalTimeout = 60;

    static QuestWebsite& of(zq::Engine& e);
    // The credential to send: the environment's value when set, else the scene's.
    static std::string user(const std::string& sceneValue);
    static std::string password(const std::string& sceneValue);

    // The media endpoint; empty, with the reason, when the base address may not carry
    // credentials: it must be https, or plain http on this machine (127.0.0.1, ::1, localhost)
    // for tests, and end in "/".
    std::string mediaEndpoint(std::string& whyNot) const;
};
