#pragma once

// Makes a quest folder's scenes and templates from its route file (Route.h) in a theme: the
// theme's scenes with the route's texts, limits, goals and map points set in them, one template
// per step from the theme's template of the step's kind, and the theme's shared templates,
// pictures and sounds where the folder has none yet. The game then reads the folder as any other.
//
// Rebuilding never overwrites a hand change: the builder keeps a record (.route-build.json) of
// what it wrote, and a generated file that differs from it is refused, with its name, unless the
// build is forced. The theme's shared files are copied only when missing, so an organiser may
// replace them freely.

#include "authoring/Route.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq::authoring {

inline constexpr const char* kRouteFile = "route.json";
inline constexpr const char* kBuildRecord = ".route-build.json";

struct BuildReport
{
    std::vector<std::string> written;   // generated files that changed (or are new)
    std::vector<std::string> unchanged; // generated files already as the route makes them
    std::vector<std::string> removed;   // generated before, for steps the route no longer has
    std::vector<std::string> copied;    // the theme's shared files, copied because missing
};

// Raised instead of overwriting files changed since the last build; names every one.
class HandChanged : public std::runtime_error
{
public:
    explicit HandChanged(std::vector<std::string> files);
    const std::vector<std::string>& files() const { return files_; }

private:
    std::vector<std::string> files_;
};

// The themes built into the program, each with its shared templates.
const ThemeTemplates& themes();

// Reads questDir/route.json and writes the quest. Throws ContentError for problems of the route
// (at their lines in it) and HandChanged unless force.
BuildReport buildQuest(const std::filesystem::path& questDir, bool force = false);

// True when the quest's files were last built from the route file as it is now.
bool builtFromRoute(const std::filesystem::path& questDir);

// Problems the check found in generated files are moved to the line of the route file that
// made them; the generated place follows in the message. Problems elsewhere are left alone.
void pointAtRoute(const std::filesystem::path& questDir, std::vector<ContentProblem>& problems);

} // namespace zq::authoring
