#pragma once

// The organiser's commands: building a quest from its route file and starting a new one.

#include "platform/core/ContentError.h"

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace zq::app {

// zandor build: makes the quest's scenes and templates from QUEST_DIR/route.json. Returns the
// exit status: 0 built, 1 the route has problems or hand changes would be lost.
int buildFromRoute(const std::filesystem::path& questDir, bool force, std::ostream& out, std::ostream& err);

// zandor new: a quest of two steps in a new folder, with signs of its own, a route file, the
// quest built from it and a play script that plays it to the end. Returns the exit status.
int newQuest(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// For check: the route's own problems when the folder has a route file (empty otherwise).
std::vector<ContentProblem> routeProblems(const std::filesystem::path& questDir);

} // namespace zq::app
