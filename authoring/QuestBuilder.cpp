/*
 * Makes the manifest, scenes and step templates of a quest folder by filling the JSON of an
 * embedded theme with what the route says. buildQuest reads the route, generate makes one Output
 * per file in memory, and each file on disk is compared with the last build's record before the
 * first one is written, so a refused build changes no quest file. While a file is made, a Node
 * carries a value together with its JSON Pointer, and marks tie pointers to places in the route.
 * lineMap turns the marks into line runs for the record, which pointAtRoute later uses to move a
 * problem from a generated file to the route. The builder finds its places by object names and
 * component types, so a theme must keep those.
 */
#include "authoring/QuestBuilder.h"

#include "authoring/EmbeddedFile.h"
#include "platform/core/ContentFile.h"
#include "platform/core/FloatText.h"
#include "platform/core/JsonValue.h"
#include "platform/core/ReadableJson.h"
#include "platform/scenefiles/QuestFolder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

// The table ends with an entry whose path is null; the loops over it stop there and need no count.
// It is declared outside the namespace because it is defined as a global.
extern const zq::EmbeddedFile kThemeFiles[];

// Sections: theme files; places in generated JSON; steps; scenes and manifest; the build record
// and its map back to the route; writing.

namespace zq::authoring {

namespace {

using J = nlohmann::ordered_json;

// ---- theme files

const EmbeddedFile* themeFile(const std::string& theme, const std::string& path)
{
    // Paths in the table begin with the theme's name. The result points into the table itself, so
    // nobody frees it; null means that the theme has no such file.
    const std::string full = theme + "/" + path;
    for (const EmbeddedFile* f = kThemeFiles; f->path; ++f)
        if (full == f->path)
            return f;
    return nullptr;
}

J themeJson(const std::string& theme, const std::string& path)
{
    const EmbeddedFile* f = themeFile(theme, path);
    if (!f)
        throw std::runtime_error("the theme '" + theme + "' lacks " + path);
    // Parses the range given by size, so the bytes need no terminating zero. Each call returns a
    // fresh tree, which the caller may change without touching the theme.
    return J::parse(reinterpret_cast<const char*>(f->bytes),
                    reinterpret_cast<const char*>(f->bytes) + f->size);
}

// Files of the theme copied into a quest as they are: everything but its scenes, its step kinds
// and its own description.
std::vector<const EmbeddedFile*> sharedFiles(const std::string& theme)
{
    std::vector<const EmbeddedFile*> out;
    const std::string prefix = theme + "/";
    for (const EmbeddedFile* f = kThemeFiles; f->path; ++f) {
        const std::string p = f->path;
        // rfind from position 0 is a test for "starts with". The slash at the end of the prefix
        // matters: without it a theme "park" would also take the files of "parkland/".
        if (p.rfind(prefix, 0) != 0)
            continue;
        const std::string rel = p.substr(prefix.size());
        if (rel.rfind("scenes/", 0) == 0 || rel.rfind("steps/", 0) == 0 || rel == "theme.json")
            continue;
        out.push_back(f);
    }
    return out;
}

// ---- places in generated JSON: a value and its JSON Pointer, so that what the route made can
// be found again in the written file.

struct Node
{
    // Not owned: it points into the tree of an Output. ordered_json keeps the members of an object
    // in a vector, so adding a key to an object can move its other values. Fetch a Node again
    // after adding siblings next to it, and do not keep one after its Output has moved.
    J* j;
    std::string ptr;
};

// Escapes a key for use in a JSON Pointer: "a/b~c" becomes "a~1b~0c". Working one character at a
// time keeps the tilde of a new "~1" from being escaped again. Without this, markFor would cut a
// pointer in the middle of a key.
std::string escapeKey(const std::string& key)
{
    std::string out;
    for (char c : key)
        out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return out;
}

// Looks up a member and extends the pointer to match. The non-const [] adds a null member when the
// key is missing, so this can also create a place to be filled.
Node member(Node n, const std::string& key)
{
    return {&(*n.j)[key], n.ptr + "/" + escapeKey(key)};
}
// The index should be that of an existing entry: past the end, [] would lengthen the array with
// nulls.
Node item(Node n, std::size_t i)
{
    return {&(*n.j)[i], n.ptr + "/" + std::to_string(i)};
}

// The first object with the name wins. A missing one throws, so a theme that does not fit the
// builder stops the build before anything is written.
Node namedIn(Node list, const std::string& name)
{
    for (std::size_t i = 0; i < list.j->size(); ++i)
        if ((*list.j)[i].value("name", "") == name)
            return item(list, i);
    throw std::runtime_error("the theme has no object '" + name + "' where the builder expects it");
}

// An object by path: "/MainCanvas/LastPanel" in a scene, "Answer/Prompt" in a template.
Node objectAt(Node root, const std::string& path)
{
    Node n = root;
    bool first = true;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // For "/MainCanvas/LastPanel" the part before the first slash is empty and skipped,
        // MainCanvas is then looked up in "objects" and LastPanel in its "children". A template
        // has no "objects", so "Answer/Prompt" starts in the root's "children".
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        n = first && root.j->contains("objects") ? namedIn(member(n, "objects"), part)
                                                 : namedIn(member(n, "children"), part);
        first = false;
    }
    return n;
}

// Finds the first component of a type. Unlike removeComponent, it treats a missing one as an
// error, because the caller is about to fill it.
Node componentOf(Node object, const std::string& type)
{
    Node list = member(object, "components");
    for (std::size_t i = 0; i < list.j->size(); ++i)
        if ((*list.j)[i].value("type", "") == type)
            return item(list, i);
    throw std::runtime_error("the theme's object '" + object.j->value("name", "") + "' has no " + type);
}

Node fieldsOf(Node component)
{
    return member(component, "fields");
}

void removeComponent(Node object, const std::string& type)
{
    J& list = (*object.j)["components"];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].value("type", "") == type) {
            // Returns right after the erase, which shifts the later entries. At most one component
            // goes, and a type that is not there is no error.
            list.erase(i);
            return;
        }
}

// Sets the text of an object's Text component without a mark, so the line falls back to the
// nearest marked place above it: the step in a step file, or the theme if nothing above is marked.
void setText(Node root, const std::string& path, const std::string& text)
{
    (*fieldsOf(componentOf(objectAt(root, path), "Text")).j)["text"] = text;
}

// Scenes and templates refer to one another by name, without folder or ending: "CardMagnifier"
// gives {"template": "CardMagnifier"}.
J templateRef(const std::string& name)
{
    return J{{"template", name}};
}

// One generated file: its JSON and, by JSON Pointer, the places of the route that made its parts.
struct Output
{
    // Relative to the quest folder; it is also the file's key in the build record.
    std::string path;
    J json;
    std::vector<std::pair<std::string, SourcePos>> marks;

    void mark(const Node& n, const SourcePos& pos) { marks.emplace_back(n.ptr, pos); }
};

// A text the theme leaves out comes back empty and raises no error.
std::string themeText(const J& theme, const char* key)
{
    return theme.value(key, std::string());
}

// ---- steps

J cardJson(const RouteCard& c)
{
    // Only the texts that are set become fields; put leaves the key out for an empty one instead
    // of writing an empty string.
    J card = {{"basePref", templateRef("AnswerCard")}};
    auto put = [&](const char* key, const std::string& v) {
        if (!v.empty())
            card[key] = v;
    };
    put("titleText", c.title);
    put("mainText", c.text);
    put("helpTextUp", c.up);
    put("helpTextDown", c.down);
    put("answerPicture", c.picture);
    if (c.magnifier)
        card["additionalPref"] = templateRef("CardMagnifier");
    return card;
}

// The kind's template of the theme, named and signed for the step, its kind's fields cleared.
Output stepBase(const Route& route, const RouteStep& s, const char* kindFile)
{
    Output out{QuestFolder::kResources + std::string("/") + s.name + ".json",
               themeJson(route.theme, std::string("steps/") + kindFile + ".json"),
               {}};
    out.json["name"] = s.name;
    Node root{&out.json, ""};
    // The mark on the root makes the step the answer for each line of the file that has no closer
    // mark.
    out.mark(root, positionOf(s.node));
    // The step's own fields sit in the first component of the template. They are replaced by an
    // empty object, so no sample value of the theme stays behind; the callers then add what the
    // route gives. The sign goes into two fields, and both are marked with it.
    Node fields = fieldsOf(item(member(root, "components"), 0));
    *fields.j = J::object();
    (*fields.j)["recognitionImage"] = s.sign;
    (*fields.j)["signImage"] = s.sign;
    out.mark(member(fields, "recognitionImage"), positionOf(s.node, "sign"));
    out.mark(member(fields, "signImage"), positionOf(s.node, "sign"));
    return out;
}

// Stores a value and marks its place in one go, so that a problem found there can be traced to
// pos.
void setField(Output& out, Node fields, const char* key, J value, const SourcePos& pos)
{
    (*fields.j)[key] = std::move(value);
    out.mark(member(fields, key), pos);
}

// The board template of a puzzle step: PuzzleBoard when the route has one puzzle, STEP_Board for
// each when it has several.
std::string boardName(const Route& route, const RouteStep& s)
{
    // The file and the reference to it both take their name from here and so agree. One puzzle
    // gives PuzzleBoard; steps Gate and Bridge give Gate_Board and Bridge_Board. Adding a second
    // puzzle therefore renames the first board, and its old file becomes stale in buildQuest.
    const auto puzzles = std::count_if(route.steps.begin(), route.steps.end(),
                                       [](const RouteStep& x) { return x.kind == StepKind::Puzzle; });
    return puzzles == 1 ? std::string("PuzzleBoard") : s.name + "_Board";
}

// Makes the template of a step that asks something. The common fields come first, then those of
// the kind. files.at throws for a kind outside the map, so generate sends just the question kinds
// here.
Output questionStep(const Route& route, const J& theme, const RouteStep& s)
{
    static const std::map<StepKind, const char*> files = {{StepKind::Question, "question"},
                                                          {StepKind::Typed, "typed"},
                                                          {StepKind::Picture, "picture"},
                                                          {StepKind::Puzzle, "puzzle"}};
    Output out = stepBase(route, s, files.at(s.kind));
    Node root{&out.json, ""};
    Node fields = fieldsOf(item(member(root, "components"), 0));
    auto at = [&](const char* key) { return positionOf(s.node, key); };
    setField(out, fields, "Question", s.question, at("question"));
    if (s.kind == StepKind::Question) {
        // A lead card is written even when the route has none, with the theme's texts, so that the
        // answer cards always start at index 1.
        RouteCard lead = s.lead.value_or(RouteCard{});
        if (!s.lead) {
            lead.text = themeText(theme, "leadText");
            lead.down = themeText(theme, "leadDown");
        }
        J cards = J::array({cardJson(lead)});
        for (const RouteCard& c : s.cards)
            cards.push_back(cardJson(c));
        setField(out, fields, "AnswerList", cards, at("cards"));
        if (s.lead)
            out.mark(item(member(fields, "AnswerList"), 0), positionOf(s.lead->node));
        // The shift by one skips the lead card. Without it a problem in an answer card would be
        // reported at its neighbour.
        for (std::size_t i = 0; i < s.cards.size(); ++i)
            out.mark(item(member(fields, "AnswerList"), i + 1), positionOf(s.cards[i].node));
    }
    // A limit of 0 writes no timer field at all.
    if (s.timeLimit > 0)
        setField(out, fields, "timer", s.timeLimit, at("timeLimit"));
    if (s.kind == StepKind::Question) {
        // The lead card is card 0, so the first answer card is 1.
        const auto right =
            std::find_if(s.cards.begin(), s.cards.end(), [](const RouteCard& c) { return c.right; });
        // If the second card is right, the difference is 1 and the index 2. With no right card,
        // three cards give 4, one past the last index 3, and the mark then points at the list of
        // cards, as there is no "right" to point at.
        setField(out, fields, "rightAnswerIndex", static_cast<int>(right - s.cards.begin()) + 1,
                 right == s.cards.end() ? at("cards") : positionOf(right->node, "right"));
    }
    setField(out, fields, "rightWayQuest", templateRef(s.right), at("right"));
    if (!s.rightReaction.empty())
        setField(out, fields, "RightReaction", s.rightReaction, at("rightReaction"));
    // Without a "wrong" step the reference goes back to this step itself. The mark then carries no
    // key, since the route has none for it.
    setField(out, fields, "wrongWayQuest", templateRef(s.wrong.empty() ? s.name : s.wrong),
             s.wrong.empty() ? at(nullptr) : at("wrong"));
    if (!s.wrongReaction.empty())
        setField(out, fields, "WrongReaction", s.wrongReaction, at("wrongReaction"));

    if (s.kind == StepKind::Typed) {
        Node answer = objectAt(root, "Answer");
        // The expected answer belongs to the component on the Answer object, not to the step's own
        // fields.
        setField(out, fieldsOf(componentOf(answer, "InputDataQuest")), "rightAnswer", s.answer, at("answer"));
        setText(root, "Answer/Prompt", s.prompt.empty() ? themeText(theme, "typedPrompt") : s.prompt);
        setText(root, "Answer/AnswerField/Placeholder",
                s.placeholder.empty() ? themeText(theme, "typedPlaceholder") : s.placeholder);
    } else if (s.kind == StepKind::Picture) {
        Node choice = objectAt(root, "Choice");
        setText(root, "Choice/Title", s.prompt.empty() ? themeText(theme, "picturePrompt") : s.prompt);
        J& children = (*choice.j)["children"];
        // The theme's first picture button is the pattern of them all.
        J pattern;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i].value("name", "") != "Title") {
                // Copied, not referenced, because the children are replaced below while the
                // pattern is still needed.
                pattern = children[i];
                break;
            }
        // Only the title is kept. All picture buttons of the theme go, and one is made for each
        // picture of the route.
        J kept = J::array();
        for (const J& c : children)
            if (c.value("name", "") == "Title")
                kept.push_back(c);
        children = kept;
        std::string rightName;
        for (std::size_t i = 0; i < s.pictures.size(); ++i) {
            const RouteChoice& p = s.pictures[i];
            J button = pattern;
            button["name"] = p.name;
            // Two columns at x = -115 and 115, with rows 230 apart from y = 60 down: pictures 0
            // and 1 get y = 60, pictures 2 and 3 get y = -170. The row is cast to int because the
            // negative y could not be computed with an unsigned index.
            for (J& c : button["components"]) {
                const std::string type = c.value("type", "");
                if (type == "RectTransform")
                    c["fields"]["anchoredPosition"] = {i % 2 == 0 ? -115 : 115,
                                                       60 - 230 * static_cast<int>(i / 2)};
                else if (type == "Image")
                    c["fields"]["sprite"] = p.picture;
                else if (type == "Button")
                    c["fields"]["onClick"][0]["arg"] = "Choice/" + p.name;
            }
            children.push_back(button);
            // The title stands before the buttons in the list, so the place is taken from the end
            // and not from i.
            out.mark(item(member(choice, "children"), children.size() - 1), positionOf(p.node));
            if (p.right)
                rightName = p.name;
        }
        // Must be spelled like the onClick argument of the buttons above, "Choice/" and the
        // picture's name, or no button would match the answer.
        setField(out, fieldsOf(componentOf(choice, "SelectPictureQuest")), "rightAnswer",
                 "Choice/" + rightName, at("pictures"));
    } else if (s.kind == StepKind::Puzzle) {
        // Refers to the template that puzzleBoard makes; generate adds that file right after this
        // step.
        setField(out, fieldsOf(componentOf(objectAt(root, "Puzzle"), "PuzzleQuest")), "puzzlePref",
                 templateRef(boardName(route, s)), at("puzzlePicture"));
    }
    return out;
}

Output puzzleBoard(const Route& route, const RouteStep& s)
{
    Output out{QuestFolder::kResources + std::string("/") + boardName(route, s) + ".json",
               themeJson(route.theme, "steps/puzzleboard.json"),
               {}};
    out.json["name"] = boardName(route, s);
    Node root{&out.json, ""};
    out.mark(root, positionOf(s.node, "puzzlePicture"));
    Node fields = fieldsOf(componentOf(root, "ST_PuzzleDisplay"));
    setField(out, fields, "PuzzleImage", s.puzzlePicture, positionOf(s.node, "puzzlePicture"));
    // One size fills both directions, so boards are square: 3 gives a Height and a Width of 3.
    // Both are marked with the same place in the route.
    setField(out, fields, "Height", s.puzzleSize, positionOf(s.node, "puzzleSize"));
    setField(out, fields, "Width", s.puzzleSize, positionOf(s.node, "puzzleSize"));
    return out;
}

// Makes the template of a step where something is found: an artefact, a waypoint or the final one.
// Any kind that is neither final nor waypoint takes the artefact file.
Output findStep(const Route& route, const J& theme, const RouteStep& s)
{
    const char* file = s.kind == StepKind::Final      ? "final"
                       : s.kind == StepKind::Waypoint ? "waypoint"
                                                      : "artefact";
    Output out = stepBase(route, s, file);
    Node root{&out.json, ""};
    Node fields = fieldsOf(item(member(root, "components"), 0));
    auto at = [&](const char* key) { return positionOf(s.node, key); };
    if (s.kind == StepKind::Waypoint)
        setField(out, fields, "noArtefact", true, at("kind"));
    if (!s.message.empty())
        setField(out, fields, "message", s.message, at("message"));
    // The final step has no successor, so it gets no WayQuest.
    if (s.kind != StepKind::Final)
        setField(out, fields, "WayQuest", templateRef(s.next), at("next"));
    if (s.timeLimit > 0)
        setField(out, fields, "timer", s.timeLimit, at("timeLimit"));

    if (s.kind == StepKind::Artefact) {
        (*fieldsOf(componentOf(objectAt(root, "Artefact"), "Image")).j)["sprite"] =
            s.picture.empty() ? themeText(theme, "artefactPicture") : s.picture;
        setText(root, "Artefact/Caption", s.caption);
        // A negative index means that the step counts for no goal; the component is then removed
        // instead of being given an index that does not exist.
        const int goal = route.goalIndex(s.goal);
        if (goal < 0) {
            removeComponent(root, "GoalsActor");
        } else {
            // A step without a sound of its own takes one by its goal, starting over at the end of
            // the list: with three sounds, goal 4 gets entry 4 % 3 = 1. The theme's list must not
            // be empty.
            const J& sounds = theme["goalSounds"];
            const std::string sound =
                !s.goalSound.empty()
                    ? s.goalSound
                    : sounds[static_cast<std::size_t>(goal) % sounds.size()].get<std::string>();
            // Cleared like the step's own fields, so that just the goal and its sound remain.
            Node actor = fieldsOf(componentOf(root, "GoalsActor"));
            *actor.j = J::object();
            setField(out, actor, "goalIndex", goal, at("goal"));
            setField(out, actor, "sound", sound, s.goalSound.empty() ? at("goal") : at("goalSound"));
        }
    } else if (s.kind == StepKind::Final) {
        setText(root, "Artefact/Text", s.text);
    } else {
        setText(root, "Note/Text", s.text);
    }
    return out;
}

// ---- scenes and manifest

J screensJson(const J& theme, const std::vector<RouteScreen>& screens, const char* firstTitle,
              const char* prefix, const char* last)
{
    // A title is also the link by which the previous screen names this one, so both uses go
    // through this function. With no titles given, the first screen gets firstTitle and the second
    // "Intro 2" for the prefix "Intro".
    auto titleOf = [&](std::size_t i) {
        if (!screens[i].title.empty())
            return screens[i].title;
        return i == 0 ? std::string(firstTitle) : std::string(prefix) + " " + std::to_string(i + 1);
    };
    J list = J::array();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const RouteScreen& s = screens[i];
        // Screens without a picture take the theme's in turn: with three pictures, the fifth
        // screen gets entry 4 % 3 = 1. The theme is const here, so both lists must exist, and
        // neither may be empty.
        const J& pictures = theme["pictures"];
        const J& backgrounds = theme["backgrounds"];
        // Each screen names the title of the next one; the last one gets the fixed target that the
        // caller passed in.
        J screen = {
            {"Title", titleOf(i)},
            {"text", s.text},
            {"image", s.picture.empty() ? pictures[i % pictures.size()] : J(s.picture)},
            {"background", s.background.empty() ? backgrounds[i % backgrounds.size()] : J(s.background)},
            {"nextScreenName", i + 1 < screens.size() ? titleOf(i + 1) : std::string(last)}};
        if (!s.extra.empty())
            screen["additionalUIpref"] = templateRef(s.extra);
        list.push_back(screen);
    }
    return list;
}

// The limit is shown as whole minutes and not split into hours: 90 gives "90:00".
std::string minutesText(int minutes)
{
    return std::to_string(minutes) + ":00";
}

// Fills the theme's main scene. Unlike in stepBase the fields are not cleared first, so whatever
// the route leaves out keeps the theme's value.
Output questScene(const Route& route, const J& theme)
{
    Output out{"scenes/Quest.json", themeJson(route.theme, "scenes/Quest.json"), {}};
    Node root{&out.json, ""};
    const JsonValue* doc = route.document.get();
    Node flow = objectAt(root, "/GameFlow");

    Node gameflow = fieldsOf(componentOf(flow, "GameflowController"));
    setField(out, gameflow, "TotalQuestTime", route.timeLimit, positionOf(doc, "timeLimit"));
    if (!route.timeOut.empty())
        setField(out, gameflow, "timeOutMessage", route.timeOut, positionOf(doc, "timeOutText"));
    if (!route.stepTimeOut.empty())
        setField(out, gameflow, "questTimeOutMessage", route.stepTimeOut, positionOf(doc, "stepTimeOutText"));
    if (!route.searchTimeOut.empty())
        setField(out, gameflow, "distanceTimeOutMessage", route.searchTimeOut,
                 positionOf(doc, "searchTimeOutText"));

    Node panels = fieldsOf(componentOf(flow, "InfoPanelsController"));
    setField(out, panels, "introScreens", screensJson(theme, route.intro, kFirstIntroTitle, "Intro", "quest"),
             positionOf(doc, "intro"));
    // The list as a whole is marked with "intro", and each screen with its own place. markFor
    // takes the closest mark, so a problem in one screen leads to that screen.
    for (std::size_t i = 0; i < route.intro.size(); ++i)
        out.mark(item(member(panels, "introScreens"), i), positionOf(route.intro[i].node));
    setField(out, panels, "outroScreens",
             screensJson(theme, route.closing, kFirstClosingTitle, "Closing", "Quit"),
             positionOf(doc, "closing"));
    for (std::size_t i = 0; i < route.closing.size(); ++i)
        out.mark(item(member(panels, "outroScreens"), i), positionOf(route.closing[i].node));

    const RouteStep& first = route.firstStep();
    // A route without "start" is marked at the first step itself, as there is no key to point at.
    setField(out, fieldsOf(componentOf(flow, "ImageTargetManager")), "startTarget", templateRef(first.name),
             route.start.empty() ? positionOf(first.node) : positionOf(doc, "start"));

    // The goals strip: one element per goal, side by side around the middle.
    Node strip = objectAt(root, "/MainCanvas/GoalsStrip");
    J& children = (*strip.j)["children"];
    // A copy, taken before the children are emptied below; a reference would be left pointing at
    // removed data.
    const J pattern = children.empty() ? J::object() : children[0];
    const int spacing = theme.value("goalSpacing", 140);
    children = J::array();
    J uis = J::array();
    for (std::size_t i = 0; i < route.goals.size(); ++i) {
        J goal = pattern;
        goal["name"] = "Goal" + std::to_string(i);
        // Centres the row on 0. With a spacing of 140, three goals stand at -140, 0 and 140, and
        // two at -70 and 70. The subtraction is done in double, since an unsigned index less the
        // middle could not go below 0. size() - 1 cannot wrap, as the loop runs only when there is
        // a goal.
        for (J& c : goal["components"])
            if (c.value("type", "") == "RectTransform")
                c["fields"]["anchoredPosition"] = {
                    static_cast<int>((static_cast<double>(i) - (route.goals.size() - 1) / 2.0) * spacing), 0};
        children.push_back(goal);
        // Must follow the name given to the element above, because the controller finds the
        // elements by these paths.
        uis.push_back("/MainCanvas/GoalsStrip/Goal" + std::to_string(i));
    }
    setField(out, fieldsOf(componentOf(strip, "GoalsController")), "goalsUIs", uis, positionOf(doc, "goals"));
    // A quest without goals has no strip to mark them on.
    if (route.goals.empty()) {
        (*strip.j)["active"] = false;
        // Done after the field is set: componentOf would throw if the component were removed
        // first.
        removeComponent(strip, "GoalsController");
    }

    // The text shown for the timer is made from the same limit as TotalQuestTime, so the two
    // agree.
    setText(root, "/MainCanvas/totalTimer", minutesText(route.timeLimit));
    if (!route.farewell.empty())
        setText(root, "/MainCanvas/LastPanel/Text", route.farewell);
    if (!route.resumeText.empty())
        setText(root, "/MainCanvas/StartLoadPanel/Text", route.resumeText);

    // The organiser's map: one point per step that is on it, placed where the route says.
    Node map = fieldsOf(componentOf(objectAt(root, "/MapCanvas"), "MapController"));
    J points = J::array();
    // Steps that are off the map are skipped, so a point's index differs from its step's. This
    // list runs parallel to points and keeps the right place for each.
    std::vector<SourcePos> pointPos;
    for (const RouteStep& s : route.steps) {
        if (!s.onMap)
            continue;
        // A step on the map without a position still gets a point, just without coordinates.
        J point = {{"questTarget", templateRef(s.name)}};
        if (s.map)
            point["coordinates"] = floatText(static_cast<float>(s.map->latitude)) + " / " +
                                   floatText(static_cast<float>(s.map->longitude));
        points.push_back(point);
        pointPos.push_back(positionOf(s.node));
    }
    setField(out, map, "tPoints", points, positionOf(doc, "steps"));
    // Has to follow the setField above: until then the list is not in the tree, and looking it up
    // would fill it with nulls.
    for (std::size_t i = 0; i < pointPos.size(); ++i)
        out.mark(item(member(map, "tPoints"), i), pointPos[i]);
    return out;
}

Output loadingScene(const Route& route)
{
    Output out{"scenes/Loading.json", themeJson(route.theme, "scenes/Loading.json"), {}};
    Node root{&out.json, ""};
    const bool own = !route.loadingTitle.empty();
    setText(root, "/LoadingCanvas/Name", own ? route.loadingTitle : route.name);
    // setText leaves no mark, so it is set here, on whichever key gave the title.
    out.mark(objectAt(root, "/LoadingCanvas/Name"),
             positionOf(route.document.get(), own ? "loadingTitle" : "name"));
    return out;
}

Output manifest(const Route& route, const J& theme)
{
    J m = theme["manifest"];
    // The route's settings are laid over the theme's key by key: {a: 1, b: 2} with a route's {b:
    // 3} gives {a: 1, b: 3}.
    J settings = m.value("settings", J::object());
    for (const auto& [key, value] : route.settings.items())
        settings[key] = value;
    // The two scene paths must stay the same as those of the Outputs made by loadingScene and
    // questScene.
    J out = {{"name", route.name},
             {"id", route.id},
             {"scenes", {"scenes/Loading.json", "scenes/Quest.json"}},
             {"screenWidth", m.value("screenWidth", 1080)},
             {"screenHeight", m.value("screenHeight", 1920)},
             {"settings", settings}};
    Output o{QuestFolder::kManifest, out, {}};
    Node root{&o.json, ""};
    o.mark(root, route.document->pos);
    o.mark(member(root, "name"), positionOf(route.document.get(), "name"));
    o.mark(member(root, "id"), positionOf(route.document.get(), "id"));
    o.mark(member(root, "settings"), positionOf(route.document.get(), "settings"));
    return o;
}

// Makes all files in memory and writes none, so an error in any of them leaves the quest folder as
// it was.
std::vector<Output> generate(const Route& route)
{
    const J theme = themeJson(route.theme, "theme.json");
    std::vector<Output> outputs;
    outputs.push_back(manifest(route, theme));
    outputs.push_back(loadingScene(route));
    outputs.push_back(questScene(route, theme));
    for (const RouteStep& s : route.steps) {
        outputs.push_back(isQuestionKind(s.kind) ? questionStep(route, theme, s) : findStep(route, theme, s));
        if (s.kind == StepKind::Puzzle)
            outputs.push_back(puzzleBoard(route, s));
    }
    return outputs;
}

// ---- the build record and its map back to the route

std::string hashOf(const std::string& bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull; // FNV-1a
    // Read as unsigned char so that bytes from 0x80 up are not sign-extended, which would change
    // the hash between platforms. The multiplication is meant to wrap at 64 bits.
    for (unsigned char c : bytes)
        h = (h ^ c) * 0x100000001b3ull;
    // Room for 16 hex digits and the terminating zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// For each line of the written text, the route position whose mark is the nearest above the
// value starting there; runs of lines with the same answer are stored once, as
// [line, routeLine, routeColumn] (routeLine 0: the theme's, not the route's).
J lineMap(const Output& out, const std::string& text)
{
    // If a pointer was marked twice, the first mark stands.
    std::map<std::string, SourcePos> marks(out.marks.begin(), out.marks.end());
    std::map<int, SourcePos> lines;
    auto markFor = [&](std::string ptr) -> SourcePos {
        while (true) {
            if (auto it = marks.find(ptr); it != marks.end())
                return it->second;
            if (ptr.empty())
                return {};
            // Goes up one level at a time: "/a/b/0", "/a/b", "/a" and then the root. A pointer
            // that is not empty starts with a slash, so rfind always finds one.
            ptr.erase(ptr.rfind('/'));
        }
    };
    auto walk = [&](auto&& self, const JsonValue& v, const std::string& ptr) -> void {
        // When several values share a line, the one visited last decides, since each assignment
        // replaces the one before.
        lines[v.pos.line] = markFor(ptr);
        if (v.isObject())
            for (const JsonMember& m : v.members()) {
                lines[m.keyPos.line] = markFor(ptr + "/" + escapeKey(m.key));
                self(self, m.value, ptr + "/" + escapeKey(m.key));
            }
        else if (v.isArray())
            for (std::size_t i = 0; i < v.items().size(); ++i)
                self(self, v.items()[i], ptr + "/" + std::to_string(i));
    };
    // The written text is parsed again because the tree in out.json knows no line numbers.
    walk(walk, parseJson(text, out.path), "");
    J runs = J::array();
    int lastLine = -1, lastCol = -1;
    for (const auto& [line, pos] : lines)
        if (pos.line != lastLine || pos.column != lastCol) {
            runs.push_back({line, pos.line, pos.column});
            lastLine = pos.line;
            lastCol = pos.column;
        }
    return runs;
}

J readRecord(const std::filesystem::path& questDir)
{
    std::error_code ec;
    // The error_code form does not throw; a folder that cannot be looked at counts as one without
    // a record.
    if (!std::filesystem::is_regular_file(questDir / kBuildRecord, ec))
        return J::object();
    try {
        J record = J::parse(readContentText(questDir / kBuildRecord, kBuildRecord));
        return record.is_object() ? record : J::object();
    } catch (const std::exception&) {
        return J::object(); // an unreadable record guards nothing: every changed file is refused
    }
}

std::optional<std::string> readIfThere(const std::filesystem::path& file)
{
    // Binary, because the bytes are hashed and compared with generated text. An empty file gives
    // an empty string, which differs from no file at all.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- writing: through a temporary file renamed over the old one, so that no file is torn.

void writeWhole(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    // Beside the target, so that the rename stays within one file system.
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed before the test, so that a full disk is noticed while the old file is still in
        // place. The block around the stream closes it before the rename.
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, file);
}

std::string joinedList(const std::vector<std::string>& files)
{
    std::string s;
    for (const auto& f : files)
        s += "\n  " + f;
    return s;
}

} // namespace

// The base class is built before files_, so the message has read the list by the time it is moved.
HandChanged::HandChanged(std::vector<std::string> files)
    : std::runtime_error(
          "these files were changed by hand since the quest was last built from its route, and "
          "building would overwrite or remove them:" +
          joinedList(files) + "\nMove the change into " + std::string(kRouteFile) +
          " (or save the file elsewhere), then build again with --force to overwrite them."),
      files_(std::move(files))
{
}

const ThemeTemplates& themes()
{
    static const ThemeTemplates all = [] {
        ThemeTemplates t;
        for (const EmbeddedFile* f = kThemeFiles; f->path; ++f) {
            const std::string p = f->path;
            const std::size_t slash = p.find('/');
            if (slash == std::string::npos)
                continue;
            // The entry is made even if no template follows, so a theme without any is still
            // listed.
            auto& list = t[p.substr(0, slash)];
            const std::string rest = p.substr(slash + 1);
            const std::string prefix = std::string(QuestFolder::kResources) + "/";
            // Cuts off the folder and the five characters of ".json", leaving the name that
            // templateRef uses, such as AnswerCard.
            if (rest.rfind(prefix, 0) == 0 && rest.size() > 5 && rest.substr(rest.size() - 5) == ".json")
                list.push_back(rest.substr(prefix.size(), rest.size() - prefix.size() - 5));
        }
        return t;
    }();
    return all;
}

BuildReport buildQuest(const std::filesystem::path& questDir, bool force)
{
    const Route route = readRoute(questDir / kRouteFile, questDir, themes());
    std::vector<Output> outputs = generate(route);

    const J record = readRecord(questDir);
    const J oldFiles = record.value("files", J::object());
    auto recordedHash = [&](const std::string& path) {
        // A path the record does not know gives an empty string, which equals no hash. A differing
        // file that is already there thus counts as changed by hand.
        return oldFiles.contains(path) ? oldFiles[path].value("hash", std::string()) : std::string();
    };

    BuildReport report;
    std::vector<std::string> changed;
    std::vector<std::pair<std::string, std::string>> writes;
    J files = J::object();
    std::set<std::string> generated;
    for (const Output& out : outputs) {
        const std::string text = readableJson(out.json) + "\n";
        generated.insert(out.path);
        // Unchanged files are recorded too, as the new record replaces the old one as a whole.
        files[out.path] = {{"hash", hashOf(text)}, {"lines", lineMap(out, text)}};
        const auto now = readIfThere(questDir / out.path);
        // Compared with the new text before the recorded hash. If a build stopped before its
        // record was written, the files it had finished match here and are not taken for changes
        // by hand.
        if (now && *now == text) {
            report.unchanged.push_back(out.path);
            continue;
        }
        // The file differs from both the new text and the last build's, so someone else changed
        // it. It is queued for writing as well, which takes effect only with force.
        if (now && hashOf(*now) != recordedHash(out.path))
            changed.push_back(out.path);
        writes.emplace_back(out.path, text);
    }
    std::vector<std::string> stale;
    for (const auto& [path, entry] : oldFiles.items()) {
        // Looks for files of the last build that this one no longer makes, such as those of a step
        // taken out of the route. Recorded paths that isContentPath does not accept are left
        // alone.
        if (generated.count(path) || !QuestFolder::isContentPath(path))
            continue;
        const auto now = readIfThere(questDir / path);
        if (!now)
            continue;
        if (hashOf(*now) != entry.value("hash", std::string()))
            changed.push_back(path);
        stale.push_back(path);
    }
    // All files have been examined by now, so the exception names every changed one and nothing
    // has been written or removed yet.
    if (!changed.empty() && !force)
        throw HandChanged(changed);

    for (const auto& [path, text] : writes) {
        writeWhole(questDir / path, text);
        report.written.push_back(path);
    }
    for (const std::string& path : stale) {
        std::filesystem::remove(questDir / path);
        report.removed.push_back(path);
    }
    for (const EmbeddedFile* f : sharedFiles(route.theme)) {
        const std::string rel = std::string(f->path).substr(route.theme.size() + 1);
        std::error_code ec;
        // A shared file is copied only when it is missing, so changes to it survive a build, and
        // even force does not overwrite it. These files are not in the record.
        if (std::filesystem::exists(questDir / rel, ec))
            continue;
        writeWhole(questDir / rel, std::string(reinterpret_cast<const char*>(f->bytes), f->size));
        report.copied.push_back(rel);
    }
    const J newRecord = {
        {"about", "written by zandor build: what it generated from the route, to keep hand changes"},
        {"route", kRouteFile},
        {"routeHash", hashOf(readIfThere(questDir / kRouteFile).value_or(""))},
        {"files", files}};
    const std::string recordText = newRecord.dump() + "\n";
    // Written last, once the files it describes are in place, and only if it differs, so that
    // repeating a build leaves the record untouched.
    if (readIfThere(questDir / kBuildRecord) != recordText)
        writeWhole(questDir / kBuildRecord, recordText);
    return report;
}

bool builtFromRoute(const std::filesystem::path& questDir)
{
    const J record = readRecord(questDir);
    const auto route = readIfThere(questDir / kRouteFile);
    // Compares the route alone: changes to generated files do not show here. Without a record the
    // hash is empty and the answer is false.
    return route && record.value("routeHash", std::string()) == hashOf(*route);
}

void pointAtRoute(const std::filesystem::path& questDir, std::vector<ContentProblem>& problems)
{
    const J record = readRecord(questDir);
    const J files = record.value("files", J::object());
    if (files.empty())
        return;
    const std::string routeFile = record.value("route", std::string(kRouteFile));
    // Only files as the build wrote them: in a file changed by hand, its own lines are the truth.
    std::map<std::string, bool> asBuilt;
    // Reads and hashes a file once, however many problems it has.
    auto unchanged = [&](const std::string& file) {
        auto it = asBuilt.find(file);
        if (it == asBuilt.end()) {
            const auto now = readIfThere(questDir / file);
            it = asBuilt.emplace(file, now && hashOf(*now) == files[file].value("hash", std::string())).first;
        }
        return it->second;
    };
    for (ContentProblem& p : problems) {
        // The order matters: files is const, so unchanged may look up a path only after contains
        // has found it.
        if (!files.contains(p.pos.file) || p.pos.line <= 0 || !unchanged(p.pos.file))
            continue;
        // The run that holds the line: the last one starting at or above it.
        const J* run = nullptr;
        for (const J& r : files[p.pos.file]["lines"])
            if (r.is_array() && r.size() == 3 && r[0].get<int>() <= p.pos.line)
                run = &r;
        if (!run || (*run)[1].get<int>() <= 0)
            continue;
        // The message takes the old position first, since the next line overwrites it.
        p.message += " (made as " + p.pos.str() + ")";
        p.pos = SourcePos{routeFile, (*run)[1].get<int>(), (*run)[2].get<int>()};
    }
}

} // namespace zq::authoring
