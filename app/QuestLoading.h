#pragma once

// Where the runner meets the scene-file layer: opening a quest folder, checking it, the schema,
// and dumping a live tree. Kept in one place so the rest of the app does not depend on how scene
// files are read.

#include "platform/core/ContentError.h"
#include "platform/host/Host.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace zq {
class Engine;
class GameObject;
class Registry;
} // namespace zq

namespace zq::app {

// What the host needs of an opened quest: its id, screen size and first scene.
using OpenedQuest = HostContent;

// Opens the quest folder (its manifest) and installs its scene loader on the engine; loads no
// scene yet, so that the services the scene's objects use at creation can be set up first.
// Throws ContentError for content that cannot be loaded.
OpenedQuest openQuest(Engine& engine, const std::filesystem::path& questDir);

// Every problem of the quest, warnings included: a route file's own first, then what the check
// finds, moved to the route's lines where the files were made from it.
std::vector<ContentProblem> questProblems(Engine& engine, const std::filesystem::path& questDir);

// Reports every problem of the quest on out, warnings included; returns the number of errors.
int checkQuestFolder(Engine& engine, const std::filesystem::path& questDir, std::ostream& out);

// The JSON Schema of the scene format for every registered type.
std::string sceneSchemaText(Registry& registry);

// The live tree below root (the whole scene when null) with every field, as indented text.
std::string dumpLive(Engine& engine, const GameObject* root);

} // namespace zq::app
