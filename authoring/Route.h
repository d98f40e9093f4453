#pragma once

// A route file (route.json): what an organiser means by a quest, without any scene file. The
// quest builder (QuestBuilder.h) makes the quest folder's scenes and templates from it.
//
//   {"name": "Old Town", "timeLimit": 90, "goals": ["Key"],
//    "intro": [{"text": "..."}], "closing": [{"text": "..."}],
//    "steps": [{"name": "Fountain", "kind": "question", "sign": "pictures/signs/sign_1.png",
//               "question": "...", "cards": [{"title": "A", "text": "...", "right": true}, ...],
//               "right": "Tower", "wrong": "Fountain"}, ...]}
//
// Every value keeps its place in the file, so problems found here or later, in the scenes made
// from it, point at the route file's line.

#include "platform/core/ContentError.h"
#include "platform/core/JsonValue.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zq::authoring {

enum class StepKind
{
    Question, // cards paged over the sign, one of them right
    Typed,    // a typed answer
    Picture,  // one of several pictures tapped
    Puzzle,   // a sliding-tile puzzle solved
    Artefact, // a find that may mark a goal, then the next step
    Final,    // the last find: the closing screens follow
    Waypoint  // a plain sign on the way: no artefact, straight on
};

// The kinds' names as written in a route file, in StepKind order.
const std::vector<std::string>& stepKindNames();
const char* stepKindName(StepKind kind);
bool isQuestionKind(StepKind kind); // answered right or wrong

// The titles the game looks the first introduction and closing screens up by.
inline constexpr const char* kFirstIntroTitle = "Start Quest Screen";
inline constexpr const char* kFirstClosingTitle = "End Quest";

struct RouteScreen
{
    const JsonValue* node = nullptr;
    std::string title; // empty: the builder names it
    std::string text;
    std::string picture;
    std::string background;
    std::string extra; // a template of the theme shown on the screen ("TapToStart"), or empty
};

struct RouteCard
{
    const JsonValue* node = nullptr;
    std::string title, text, up, down, picture;
    bool right = false;
    bool magnifier = false; // the theme's "look closer" badge on the card
};

struct RouteChoice
{
    const JsonValue* node = nullptr;
    std::string name; // the button's object name; from the picture's file name when not given
    std::string picture;
    bool right = false;
};

struct MapPosition
{
    double latitude = 0, longitude = 0;
};

struct RouteStep
{
    const JsonValue* node = nullptr;
    std::string name;
    StepKind kind = StepKind::Waypoint;
    bool kindKnown = false; // false when the file names no kind the reader knows
    std::string sign;       // the picture the camera looks for, also shown on the start panel

    std::string question; // the start panel's text after the sign is found (question kinds)
    std::optional<RouteCard> lead;
    std::vector<RouteCard> cards;
    std::string answer, prompt, placeholder; // typed
    std::vector<RouteChoice> pictures;       // picture choice
    std::string puzzlePicture;               // puzzle
    int puzzleSize = 3;

    std::string right, wrong, next; // ways, by step name
    std::string rightReaction, wrongReaction;

    std::string message; // artefact: shown after the player confirms the find
    std::string picture; // artefact: the find drawn over the sign
    std::string caption; // artefact: under it
    std::string text;    // final artefact and waypoint: the card over the sign
    std::string goal;    // artefact: the goal it marks, by name
    std::string goalSound;

    int timeLimit = 0; // minutes; 0: none
    std::optional<MapPosition> map;
    bool onMap = true; // listed on the organiser's map screen
};

struct Route
{
    std::filesystem::path file;
    // The parsed file, which the nodes above point into.
    std::shared_ptr<const JsonValue> document;

    std::string name, id, theme = "town";
    std::string loadingTitle; // the loading screen's title; the name when empty
    std::vector<RouteScreen> intro, closing;
    std::string farewell;   // the last panel's text
    std::string resumeText; // the question whether to resume a saved quest
    int timeLimit = 0;      // minutes for the whole quest
    std::string timeOut, stepTimeOut, searchTimeOut;
    std::vector<std::string> goals;
    std::string start; // the first step; the first in the list when empty
    nlohmann::json settings = nlohmann::json::object();
    std::vector<RouteStep> steps;

    const RouteStep* step(const std::string& name) const;
    int goalIndex(const std::string& name) const; // -1 when unknown
    const RouteStep& firstStep() const;
};

// The position of node's member key (the node's own when the key is absent).
SourcePos positionOf(const JsonValue* node, const char* key = nullptr);

// The themes a route may name, each with the templates of its own that screens may show.
using ThemeTemplates = std::map<std::string, std::vector<std::string>>;

// Reads and checks a route file against the quest folder it builds (pictures must be there,
// ways must name steps, the theme and its templates must exist). Throws ContentError with every
// problem found, each at its line in the route file.
Route readRoute(const std::filesystem::path& file, const std::filesystem::path& questDir,
                const ThemeTemplates& themes);

// A JSON Schema of route files, from the same table of fields the reader checks against.
nlohmann::json routeSchema();

} // namespace zq::authoring
