#pragma once

#include "platform/core/ContentError.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// A quest on disk: the folder and its manifest, quest.json:
//
//   {"name": "Old Town", "id": "old-town", "scenes": ["scenes/Main.json"],
//    "screenWidth": 1080, "screenHeight": 1920, "settings": {...}}
//
// Scenes are listed in build order, as paths relative to the folder; the screen size defaults to
// 1080 x 1920; settings is free-form and read by the game.
class QuestFolder
{
public:
    static constexpr const char* kManifest = "quest.json";
    static constexpr const char* kResources = "resources";

    // Reads the manifest; throws ContentError with every problem found.
    static QuestFolder open(const std::filesystem::path& folder);
    // Reads what it can and adds each problem to problems (for checks that go on).
    static QuestFolder read(const std::filesystem::path& folder, std::vector<ContentProblem>& problems);

    const std::filesystem::path& folder() const { return folder_; }
    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    // Paths relative to the folder, in build order.
    const std::vector<std::string>& scenes() const { return scenes_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    // The scene's name: its file name without extension.
    std::string sceneName(int buildIndex) const;
    // -1 when no scene has that name.
    int sceneIndex(std::string_view sceneName) const;
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    const nlohmann::json& settings() const { return settings_; }
    // A setting that is a text and not empty; otherwise fallback.
    std::string textSetting(std::string_view key, std::string fallback) const;

    // True for a path that stays inside the folder: relative, no "..", no empty name.
    static bool isContentPath(std::string_view path);
    // True for a name that can be a file name of its own inside a folder and nothing more: not
    // empty, no path separator, no "..", no leading '.', no control character. Template names
    // and the quest's id (which names its preferences file) follow this rule.
    static bool isPlainName(std::string_view name);

private:
    std::filesystem::path folder_;
    std::string name_;
    std::string id_;
    std::vector<std::string> scenes_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    nlohmann::json settings_ = nlohmann::json::object();
};

} // namespace zq
