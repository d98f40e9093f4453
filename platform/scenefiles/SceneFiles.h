#pragma once

// The scene-file tools the command line offers: checking a quest, the JSON Schema of the scene
// format, and a readable dump of a live scene.

#include "platform/core/ContentError.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq {

class Component;
class Engine;
class GameObject;
class QuestFolder;
class Registry;
class ResourceStore;
class Scene;

// What a quest check added by game code sees: every scene's objects as loaded (free-standing,
// no hook has run) and every template.
struct QuestCheckContext
{
    const QuestFolder& quest;
    Engine& engine;
    ResourceStore& resources;
    // By build index; a scene that could not be read has no roots.
    const std::vector<std::vector<std::unique_ptr<GameObject>>>& scenes;
    // Adds a problem (or a warning) at the place the object was written.
    void problem(const GameObject& at, std::string field, std::string message, bool warning = false);
    // Adds a problem at the place the component's field was written (the component's, when the
    // file leaves the field out). field is the field's name, with what follows it inside the
    // value ("AnswerList[2].basePref"); the problem shows it after the component's type name.
    void problem(const Component& at, std::string field, std::string message, bool warning = false);
    void warning(const Component& at, std::string field, std::string message)
    {
        problem(at, std::move(field), std::move(message), true);
    }

    std::vector<ContentProblem>& problems;
    const std::unordered_map<const GameObject*, SourcePos>& positions;
    const std::map<std::pair<const Component*, std::string>, SourcePos>& fieldPositions;
    // Fields whose value already had a problem when loading: problems a check finds there are
    // knock-ons of that one and are left out.
    const std::set<std::pair<const Component*, std::string>>& brokenFields;
};

using QuestCheck = std::function<void(QuestCheckContext&)>;

// Adds a check that checkQuest runs after loading everything; returns an id for removeQuestCheck.
int addQuestCheck(QuestCheck check);
void removeQuestCheck(int id);

// Every problem of the quest at once: the manifest, each scene, each template in resources/
// (also those no scene names), then the added checks, warnings among them (marked as such). Uses
// the engine's registry; the engine's scene and services are left alone. Empty when the quest is
// sound.
std::vector<ContentProblem> checkQuest(const std::filesystem::path& questFolder, Engine& engine);
// The same, with checks of the caller's own run after the added ones.
std::vector<ContentProblem> checkQuest(const std::filesystem::path& questFolder, Engine& engine,
                                       const std::vector<QuestCheck>& moreChecks);

// A JSON Schema (draft 2020-12) of scene and template files, generated from the registry: every
// component type that can be created, with its fields; records under $defs. The manifest's
// schema is under $defs/Quest.
nlohmann::json sceneSchema(const Registry& registry);

// The live tree with every component's fields, in the scene-file shape (references as paths).
nlohmann::ordered_json dumpScene(const Scene& scene);
nlohmann::ordered_json dumpObject(const GameObject& object);

} // namespace zq
