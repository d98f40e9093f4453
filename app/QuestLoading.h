#pragma once

// Where the runner meets the scene-file layer: opening a quest folder, checking it, the schema,
// and dumping a live tree. Kept in one place so the rest of the app does not depend on how scene
// files are read.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace zq {
class Engine;
class GameObject;
class Registry;
} // namespace zq

namespace zq::app {

struct OpenedQuest
{
    std::string id;     // names the quest's preferences file
    int sceneCount = 0;
};

// Opens the quest folder, installs its scene loader on the engine and makes its first scene the
// current one. Throws ContentError for content that cannot be loaded.
OpenedQuest openQuest(Engine& engine, const std::filesystem::path& questDir);

// Reports every problem of the quest on out; returns the number of problems.
int checkQuestFolder(Registry& registry, const std::filesystem::path& questDir, std::ostream& out);

// The JSON Schema of the scene format for every registered type.
std::string sceneSchemaText(Registry& registry);

// The live tree below root (the whole scene when null) with every field, as indented text.
std::string dumpLive(Engine& engine, const GameObject* root);

} // namespace zq::app
