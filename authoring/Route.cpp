/*
 * Turns a quest's JSON route into a checked Route, and describes the same format as a JSON schema.
 * Both draw on the field tables below, so a key the tables lack is refused by the reader and ruled
 * out by the schema. readRoute takes the values through Reader, which notes a problem and hands
 * back a substitute instead of stopping; checkStepKind then tests single steps, and checkWays the
 * links between them once all are read. Noted problems are thrown together as one ContentError.
 * Screens, cards and steps keep pointers into the parsed document, which the Route holds, and
 * positionOf turns these into places to report.
 */
#include "authoring/Route.h"

#include "platform/core/ContentFile.h"
#include "platform/core/NearestName.h"
#include "platform/scenefiles/QuestFolder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

// Sections: the table of fields; reading values; screens and cards; steps; ways and names; schema.

namespace zq::authoring {

namespace {

// ---- the table of fields: one list per kind of object, read by the reader and the schema.

enum class Kind
{
    // Only schemaType and schemaOf look at the kind. The reader takes just the keys from the
    // tables and settles the type by the Reader method it calls, so a field that changes its kind
    // must be changed in both places or the schema and the reader will disagree.
    Text,
    Int,
    Number,
    Bool,
    Texts,   // an array of texts
    Object,  // free-form object
    Screens, // an array of screens
    Cards,   // an array of cards
    Card,
    Choices,
    Steps,
    Map
};

// One member an object may have. The meaning is copied into the schema as the field's description,
// so it is worded for whoever writes a route.
struct Field
{
    const char* key;
    Kind kind;
    const char* meaning;
};

// A key added here is accepted by objectWith and appears in the schema, but its value is ignored
// until readRoute reads it. "$schema" is such a key on purpose: listing it keeps objectWith from
// calling it unknown.
const std::vector<Field> kRouteFields = {
    {"$schema", Kind::Text, "the route schema, for editors that read it"},
    {"name", Kind::Text, "the quest's name: window title, loading screen and the manifest"},
    {"id", Kind::Text, "the quest's id, which names its saved progress (default: the folder's name)"},
    {"theme", Kind::Text, "the look the scenes are made in (default \"town\")"},
    {"loadingTitle", Kind::Text, "the loading screen's title (default: the name)"},
    {"intro", Kind::Screens, "the introduction screens, in order; the last one starts the quest"},
    {"closing", Kind::Screens, "the closing screens after the final artefact, in order"},
    {"farewell", Kind::Text, "the text of the last panel, after the closing screens"},
    {"resumeText", Kind::Text, "the question whether to go on with a saved quest"},
    {"timeLimit", Kind::Int, "minutes for the whole quest"},
    {"timeOutText", Kind::Text, "shown when the whole quest's time is up"},
    {"stepTimeOutText", Kind::Text, "shown when a question step's time is up"},
    {"searchTimeOutText", Kind::Text, "shown when the time to find an artefact's sign is up"},
    {"goals", Kind::Texts, "the goals on the goals strip, in order; artefact steps mark them"},
    {"start", Kind::Text, "the first step (default: the first in the list)"},
    {"settings", Kind::Object, "the quest's settings: websiteBase, mapHost, mapIconHost, mapProxy, language"},
    {"steps", Kind::Steps, "the steps"},
};

// readScreens insists on the text alone; the other fields may be left out.
const std::vector<Field> kScreenFields = {
    {"title", Kind::Text, "the screen's name (default: made from its place)"},
    {"text", Kind::Text, "the screen's text"},
    {"picture", Kind::Text, "a picture on the screen"},
    {"background", Kind::Text, "the screen's background picture"},
    {"extra", Kind::Text,
     "a template of the theme shown on the screen (TapToStart, TorchHint, ReadyBadge, CreditsLink)"},
};

// Lead and answer cards share this table, so "right" is a known key on a lead too; checkStepKind
// is what refuses a lead with "right": true.
const std::vector<Field> kCardFields = {
    {"title", Kind::Text, "the card's title"},
    {"text", Kind::Text, "the card's text"},
    {"up", Kind::Text, "a hint above the card"},
    {"down", Kind::Text, "a hint below the card"},
    {"picture", Kind::Text, "a picture on the card"},
    {"right", Kind::Bool, "this card is the right answer (exactly one card)"},
    {"magnifier", Kind::Bool, "the card carries the theme's \"look closer\" badge"},
};

const std::vector<Field> kChoiceFields = {
    {"picture", Kind::Text, "the picture to tap"},
    {"name", Kind::Text, "the button's name (default: from the picture's file name)"},
    {"right", Kind::Bool, "this picture is the right answer (exactly one)"},
};

// Both are needed together: readStep refuses a position that has only one of them.
const std::vector<Field> kMapFields = {
    {"lat", Kind::Number, "latitude in degrees"},
    {"lon", Kind::Number, "longitude in degrees"},
};

// Holds the fields of every kind of step at once, because objectWith runs before the kind is
// known; checkStepKind later refuses fields that do not fit the kind. Note that "right" is the
// name of a step here, but true or false on a card or picture choice.
const std::vector<Field> kStepFields = {
    {"name", Kind::Text, "the step's name, unique; ways name steps by it"},
    {"kind", Kind::Text, "question, typed, picture, puzzle, artefact, final or waypoint"},
    {"sign", Kind::Text, "the sign's picture: what the camera looks for"},
    {"question", Kind::Text, "question kinds: the text shown once the sign is found"},
    {"lead", Kind::Card, "question: the lead card, shown first and never an answer"},
    {"cards", Kind::Cards, "question: the answer cards"},
    {"answer", Kind::Text, "typed: the right answer"},
    {"prompt", Kind::Text, "typed and picture: the line over the field or the pictures"},
    {"placeholder", Kind::Text, "typed: the grey text in the empty field"},
    {"pictures", Kind::Choices, "picture: the pictures to choose from"},
    {"puzzlePicture", Kind::Text, "puzzle: the picture cut into tiles"},
    {"puzzleSize", Kind::Int, "puzzle: tiles on a side (2 to 6, default 3)"},
    {"right", Kind::Text, "question kinds: the step a right answer leads to"},
    {"wrong", Kind::Text, "question kinds: the step a wrong answer leads to (default: the step itself)"},
    {"next", Kind::Text, "artefact and waypoint: the next step"},
    {"rightReaction", Kind::Text, "question: the message after a right answer"},
    {"wrongReaction", Kind::Text, "question: the message after a wrong answer"},
    {"message", Kind::Text, "artefact: shown after the player confirms the find"},
    {"picture", Kind::Text, "artefact: the find, drawn over the sign"},
    {"caption", Kind::Text, "artefact: the line under the find"},
    {"text", Kind::Text, "final and waypoint: the text on the card over the sign"},
    {"goal", Kind::Text, "artefact: the goal it marks, by name"},
    {"goalSound", Kind::Text, "artefact: the sound when the goal is marked (default: the theme's)"},
    {"timeLimit", Kind::Int, "minutes for this step; 0 or absent: none"},
    {"map", Kind::Map, "where the sign hangs: {\"lat\": .., \"lon\": ..}"},
    {"onMap", Kind::Bool, "listed on the organiser's map screen (default true)"},
};

std::vector<std::string> keysOf(const std::vector<Field>& fields)
{
    std::vector<std::string> keys;
    for (const Field& f : fields)
        keys.push_back(f.key);
    return keys;
}

// ---- reading values: every problem is collected, the reader goes on with what it has.

class Reader
{
public:
    // Keeps a reference to the caller's list, which must therefore outlive the reader.
    Reader(std::vector<ContentProblem>& problems, std::filesystem::path questDir)
        : problems_(problems), questDir_(std::move(questDir))
    {
    }

    // Notes the problem and returns, so the caller still has to go on with some usable value. The
    // checks that follow the reading use it too, which keeps all problems in one list.
    void problem(const SourcePos& pos, std::string field, std::string message)
    {
        problems_.push_back(ContentProblem{pos, {}, std::move(field), std::move(message)});
    }

    // Complains about members not in fields; returns false when node is not an object.
    bool objectWith(const JsonValue& node, const std::vector<Field>& fields, const std::string& what)
    {
        // False is returned only for a node of the wrong type. Unknown members are reported and
        // still give true, so one misspelt key does not hide the problems of its neighbours.
        if (!node.isObject()) {
            problem(node.pos, {}, "expected " + what + " (an object), found " + node.typeName());
            return false;
        }
        const auto keys = keysOf(fields);
        for (const JsonMember& m : node.members())
            if (std::find(keys.begin(), keys.end(), m.key) == keys.end())
                problem(m.keyPos, {},
                        "unknown field '" + m.key + "' of " + what + nameHint(m.key, keys, "fields"));
        return true;
    }

    // Gives an empty string when the key is absent or holds something other than a text. The
    // second case is always a problem, the first only when the text is required.
    std::string text(const JsonValue& node, const char* key, bool required = false)
    {
        const JsonValue* v = node.find(key);
        if (!v) {
            if (required)
                problem(node.pos, key, "missing: it must be set");
            // The result alone does not tell an absent text from one written as "". Code that
            // needs the difference asks the node itself, as the unused helper in checkStepKind
            // does.
            return {};
        }
        if (!v->isString()) {
            problem(v->pos, key, std::string("expected a text, found ") + v->typeName());
            return {};
        }
        return v->asString();
    }

    // Both limits are inclusive. An absent key gives the fallback silently, and a bad value gives
    // it with a problem: a puzzleSize of 7 is reported as out of range (2 to 6) and 3 is used. The
    // fallback itself is not held to the range, so a caller can pick one that no valid value
    // equals.
    int integer(const JsonValue& node, const char* key, int lo, int hi, int fallback)
    {
        const JsonValue* v = node.find(key);
        if (!v)
            return fallback;
        if (!v->isNumber() || !v->fitsInt64()) {
            problem(v->pos, key, std::string("expected a whole number, found ") + v->typeName());
            return fallback;
        }
        // The range is tested in 64 bits, before narrowing. Cast first, 4294967299 could wrap to 3
        // and pass as a puzzleSize.
        const std::int64_t i = v->asInt64();
        if (i < lo || i > hi) {
            problem(v->pos, key,
                    std::to_string(i) + " is out of range (" + std::to_string(lo) + " to " +
                        std::to_string(hi) + ")");
            return fallback;
        }
        return static_cast<int>(i);
    }

    // Nothing is converted: 1 or the text "true" is a problem and gives the fallback.
    bool flag(const JsonValue& node, const char* key, bool fallback)
    {
        const JsonValue* v = node.find(key);
        if (!v)
            return fallback;
        if (!v->isBool()) {
            problem(v->pos, key, std::string("expected true or false, found ") + v->typeName());
            return fallback;
        }
        return v->asBool();
    }

    // Null stands for both an absent key and a value of the wrong type, and only the latter is
    // reported here. The result points at the document's own items, not a copy, which lets callers
    // store the address of an element as a node.
    const std::vector<JsonValue>* array(const JsonValue& node, const char* key)
    {
        const JsonValue* v = node.find(key);
        if (!v)
            return nullptr;
        if (!v->isArray()) {
            problem(v->pos, key, std::string("expected an array, found ") + v->typeName());
            return nullptr;
        }
        return &v->items();
    }

    // A picture of the quest folder; a missing one names the nearest picture that is there.
    std::string picture(const JsonValue& node, const char* key, bool required = false)
    {
        // A required picture that is absent has been reported by text already, so the empty path
        // just goes back.
        std::string path = text(node, key, required);
        if (path.empty())
            return path;
        const SourcePos pos = positionOf(&node, key);
        // Tested before the disk is touched, so a path that leads out of the folder is never
        // looked up.
        if (!QuestFolder::isContentPath(path)) {
            problem(pos, key, "'" + path + "' is not a path inside the quest folder");
            return {};
        }
        std::error_code ec;
        // An error while looking, such as an unreadable folder, also counts as no picture. The
        // path is still returned, so later checks see a picture that was named and do not report
        // it a second time as missing.
        if (!std::filesystem::is_regular_file(questDir_ / path, ec))
            problem(pos, key, "no picture '" + path + "' in the quest folder" + didYouMean(path, pictures()));
        return path;
    }

private:
    const std::vector<std::string>& pictures()
    {
        // The folder is walked at most once for each reader, and only after a picture was not
        // found; a route whose pictures all exist never pays for it.
        if (!pictureList_) {
            pictureList_.emplace();
            std::error_code ec;
            // The error code versions end the walk on a folder that cannot be read and keep what
            // was found so far. That is enough here, as the list only feeds suggestions and does
            // not decide whether a picture exists.
            for (auto it = std::filesystem::recursive_directory_iterator(questDir_, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                const auto ext = it->path().extension().string();
                // Paths are stored relative to the quest folder and with forward slashes, so that
                // didYouMean compares them in the form a route file uses.
                if (it->is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".jpeg"))
                    pictureList_->push_back(
                        std::filesystem::relative(it->path(), questDir_).generic_string());
            }
        }
        return *pictureList_;
    }

    std::vector<ContentProblem>& problems_;
    std::filesystem::path questDir_;
    // Unset means not walked yet; set but empty means the folder was walked and holds no such
    // picture.
    std::optional<std::vector<std::string>> pictureList_;
};

// ---- screens and cards

std::vector<RouteScreen> readScreens(Reader& r, const JsonValue& node, const char* key,
                                     const std::vector<std::string>& themeTemplates)
{
    // An absent key gives an empty list without a problem; readRoute decides whether that is
    // allowed. Entries that are not objects are reported and skipped, so the list can be shorter
    // than the array.
    std::vector<RouteScreen> screens;
    if (const auto* items = r.array(node, key))
        for (const JsonValue& s : *items) {
            if (!r.objectWith(s, kScreenFields, "a screen"))
                continue;
            RouteScreen screen;
            // Points into the parsed document, so it holds only as long as that document lives.
            // The later checks need it to report a place.
            screen.node = &s;
            screen.title = r.text(s, "title");
            screen.text = r.text(s, "text", true);
            screen.picture = r.picture(s, "picture");
            screen.background = r.picture(s, "background");
            screen.extra = r.text(s, "extra");
            // An unknown template is reported but the screen is kept, so the remaining checks see
            // the right number of screens.
            if (!screen.extra.empty() &&
                std::find(themeTemplates.begin(), themeTemplates.end(), screen.extra) == themeTemplates.end())
                r.problem(positionOf(&s, "extra"), "extra",
                          "the theme has no template '" + screen.extra + "'" +
                              didYouMean(screen.extra, themeTemplates));
            screens.push_back(std::move(screen));
        }
    return screens;
}

// Expects a node that objectWith has already accepted. No field is required, and whether "right"
// makes sense here is left to checkStepKind, which sees all cards of the step.
RouteCard readCard(Reader& r, const JsonValue& c)
{
    RouteCard card;
    card.node = &c;
    card.title = r.text(c, "title");
    card.text = r.text(c, "text");
    card.up = r.text(c, "up");
    card.down = r.text(c, "down");
    card.picture = r.picture(c, "picture");
    card.right = r.flag(c, "right", false);
    card.magnifier = r.flag(c, "magnifier", false);
    return card;
}

// The object name a picture's button gets: its file name without extension, first letter upper.
std::string nameFromPicture(const std::string& picture)
{
    // For example "signs/oak.png" has the stem "oak" and becomes "Oak". Only the letters a to z
    // are raised; a name such as "7oaks" stays as it is. An empty path gives an empty name.
    std::string stem = std::filesystem::path(picture).stem().string();
    if (!stem.empty() && stem[0] >= 'a' && stem[0] <= 'z')
        stem[0] = static_cast<char>(stem[0] - 'a' + 'A');
    return stem;
}

// ---- steps

RouteStep readStep(Reader& r, const JsonValue& s)
{
    // Reads every field whatever the kind is, so that mistakes in values are found even when the
    // kind is misspelt. Whether a field belongs to the kind is checked afterwards.
    RouteStep step;
    step.node = &s;
    step.name = r.text(s, "name", true);
    if (!step.name.empty() && !QuestFolder::isPlainName(step.name))
        r.problem(positionOf(&s, "name"), "name",
                  "'" + step.name +
                      "' cannot name a step: it names the step's file (no '/', no leading '.')");
    const std::string kind = r.text(s, "kind", true);
    const auto& kinds = stepKindNames();
    // The position in stepKindNames is the value of the enum: "puzzle" is at index 3 and becomes
    // the StepKind of value 3. An absent kind was reported by text, so only a non-empty one is
    // reported here.
    if (auto it = std::find(kinds.begin(), kinds.end(), kind); it != kinds.end()) {
        step.kind = static_cast<StepKind>(it - kinds.begin());
        // Set only for a recognised name; readRoute skips checkStepKind for the other steps.
        step.kindKnown = true;
    } else if (!kind.empty())
        r.problem(positionOf(&s, "kind"), "kind",
                  "unknown kind '" + kind + "'" + nameHint(kind, kinds, "kinds"));
    step.sign = r.picture(s, "sign", true);

    step.question = r.text(s, "question");
    // The lead stays unset when the key is absent or its value is not an object, and checkStepKind
    // tests for that before using it.
    if (const JsonValue* lead = s.find("lead"); lead && r.objectWith(*lead, kCardFields, "a card"))
        step.lead = readCard(r, *lead);
    if (const auto* cards = r.array(s, "cards"))
        for (const JsonValue& c : *cards)
            if (r.objectWith(c, kCardFields, "a card"))
                step.cards.push_back(readCard(r, c));
    step.answer = r.text(s, "answer");
    step.prompt = r.text(s, "prompt");
    step.placeholder = r.text(s, "placeholder");
    if (const auto* pictures = r.array(s, "pictures"))
        for (const JsonValue& p : *pictures)
            if (r.objectWith(p, kChoiceFields, "a picture choice")) {
                RouteChoice choice;
                choice.node = &p;
                choice.picture = r.picture(p, "picture", true);
                choice.name = r.text(p, "name");
                // The default is filled in now so that the search for equal names in checkStepKind
                // compares the final ones.
                if (choice.name.empty())
                    choice.name = nameFromPicture(choice.picture);
                choice.right = r.flag(p, "right", false);
                step.pictures.push_back(std::move(choice));
            }
    step.puzzlePicture = r.picture(s, "puzzlePicture");
    // An absent size gives 3, that is 3 x 3 = 9 tiles.
    step.puzzleSize = r.integer(s, "puzzleSize", 2, 6, 3);
    step.right = r.text(s, "right");
    step.wrong = r.text(s, "wrong");
    step.next = r.text(s, "next");
    step.rightReaction = r.text(s, "rightReaction");
    step.wrongReaction = r.text(s, "wrongReaction");
    step.message = r.text(s, "message");
    step.picture = r.picture(s, "picture");
    step.caption = r.text(s, "caption");
    step.text = r.text(s, "text");
    step.goal = r.text(s, "goal");
    step.goalSound = r.text(s, "goalSound");
    // Zero is within the range, unlike for the whole quest's limit, so 0 and an absent key mean
    // the same: no limit for this step.
    step.timeLimit = r.integer(s, "timeLimit", 0, 1440, 0);
    step.onMap = r.flag(s, "onMap", true);
    // The position is set only when both numbers are present and in range; otherwise the step goes
    // on without it and the problem is noted.
    if (const JsonValue* m = s.find("map"); m && r.objectWith(*m, kMapFields, "a map position")) {
        const JsonValue* lat = m->find("lat");
        const JsonValue* lon = m->find("lon");
        if (!lat || !lon || !lat->isNumber() || !lon->isNumber())
            r.problem(m->pos, "map", "expected {\"lat\": LATITUDE, \"lon\": LONGITUDE} in degrees");
        else if (std::fabs(lat->asDouble()) > 90 || std::fabs(lon->asDouble()) > 180)
            r.problem(m->pos, "map", "latitude must lie within ±90 and longitude within ±180 degrees");
        else
            step.map = MapPosition{lat->asDouble(), lon->asDouble()};
    }
    return step;
}

// What each kind needs and what it cannot use: said here, in the route's words, rather than
// later by the check of the scenes made from it.
void checkStepKind(Reader& r, const RouteStep& step)
{
    // Runs only for steps whose kind was recognised, since the wording and the choice of checks
    // both rest on step.kind.
    auto at = [&](const char* key) { return positionOf(step.node, key); };
    // Asks the document rather than the values read, so a field that is there but empty or false,
    // such as "goal": "", is reported as well.
    auto unused = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            if (step.node->find(key))
                r.problem(at(key), key,
                          std::string("a ") + stepKindName(step.kind) + " step has no use for '" + key + "'");
    };
    const bool question = isQuestionKind(step.kind);
    if (question) {
        // A missing "wrong" is not reported, because it has a default: the step itself. The place
        // given is the step's start, as there may be no key to point at.
        if (step.right.empty())
            r.problem(at(nullptr), "right", "missing: the step a right answer leads to");
        unused({"next", "message", "caption", "goal", "goalSound", "text"});
    } else {
        if (step.kind != StepKind::Final && step.next.empty())
            r.problem(at(nullptr), "next", "missing: the step that follows this one");
        if (step.kind == StepKind::Final && !step.next.empty())
            r.problem(at("next"), "next", "the final artefact ends the quest: it has no next step");
        unused({"right", "wrong", "cards", "lead", "answer", "pictures", "rightReaction", "wrongReaction"});
    }
    if (step.kind != StepKind::Question)
        unused({"cards", "lead"});
    if (step.kind == StepKind::Question) {
        // Counts the cards that could be read; entries that are not objects were reported and left
        // out before.
        if (step.cards.size() < 2)
            r.problem(at("cards"), "cards", "a question needs at least two answer cards to choose from");
        const auto right =
            std::count_if(step.cards.begin(), step.cards.end(), [](const RouteCard& c) { return c.right; });
        // Checked only from two cards up, so a question with a single card gets one complaint and
        // not two. Three cards of which two are right give "found 2".
        if (right != 1 && step.cards.size() >= 2)
            r.problem(at("cards"), "cards",
                      "exactly one card must be \"right\": true (found " + std::to_string(right) + ")");
        if (step.lead && step.lead->right)
            r.problem(positionOf(step.lead->node, "right"), "lead.right", "the lead card is never an answer");
    }
    if (step.kind == StepKind::Typed && step.answer.empty())
        r.problem(at("answer"), "answer", "missing: the right answer to type");
    if (step.kind == StepKind::Picture) {
        if (step.pictures.size() < 2)
            r.problem(at("pictures"), "pictures", "a picture choice needs at least two pictures");
        const auto right = std::count_if(step.pictures.begin(), step.pictures.end(),
                                         [](const RouteChoice& c) { return c.right; });
        if (right != 1 && step.pictures.size() >= 2)
            r.problem(at("pictures"), "pictures",
                      "exactly one picture must be \"right\": true (found " + std::to_string(right) + ")");
        // Names must differ within one step only. "a/oak.png" and "b/oak.jpg" both become "Oak",
        // so the second is reported until one of them has a name of its own.
        std::set<std::string> names;
        for (const RouteChoice& c : step.pictures)
            if (!names.insert(c.name).second)
                r.problem(positionOf(c.node), "pictures",
                          "two pictures would both be named '" + c.name + "': give one a \"name\"");
    }
    // Fires when no path came through. A picture that is named but not on the disk keeps its path
    // and was reported by Reader::picture.
    if (step.kind == StepKind::Puzzle && step.puzzlePicture.empty())
        r.problem(at("puzzlePicture"), "puzzlePicture", "missing: the picture cut into tiles");
    if (step.kind != StepKind::Artefact)
        unused({"goal", "goalSound", "caption"});
}

// ---- ways and names

void checkWays(Reader& r, const Route& route)
{
    // The names are gathered in full before any way is checked, so that the suggestions for an
    // unknown target can include steps further down the list.
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const RouteStep& s : route.steps) {
        // The later step is the one reported. Names have to be unique because Route::step returns
        // the first match, which would leave a second step of that name out of reach.
        if (!s.name.empty() && !seen.insert(s.name).second)
            r.problem(positionOf(s.node, "name"), "name", "a second step named '" + s.name + "'");
        names.push_back(s.name);
    }
    // An empty target is passed over: for "wrong" and "start" it means the default, and
    // checkStepKind handles a missing "right" or "next".
    auto way = [&](const JsonValue* node, const char* key, const std::string& target) {
        if (!target.empty() && !route.step(target))
            r.problem(positionOf(node, key), key,
                      "no step named '" + target + "'" + didYouMean(target, names));
    };
    for (const RouteStep& s : route.steps) {
        way(s.node, "right", s.right);
        way(s.node, "wrong", s.wrong);
        way(s.node, "next", s.next);
        // Goals are matched by their exact name, so the route's goals must have been read before
        // this runs.
        if (!s.goal.empty() && route.goalIndex(s.goal) < 0)
            r.problem(positionOf(s.node, "goal"), "goal",
                      "no goal named '" + s.goal + "'" + nameHint(s.goal, route.goals, "goals"));
    }
    way(route.document.get(), "start", route.start);
    // Only the presence of a final step is tested, not whether the ways from the first step lead
    // to it.
    if (std::none_of(route.steps.begin(), route.steps.end(),
                     [](const RouteStep& s) { return s.kind == StepKind::Final; }))
        r.problem(positionOf(route.document.get(), "steps"), "steps",
                  "no step is of kind 'final': the quest would never end");
}

// The default covers the kinds that hold lists: Texts, Screens, Cards, Choices and Steps. A new
// kind that is not a list needs its own case, or the schema will call it an array.
const char* schemaType(Kind k)
{
    switch (k) {
    case Kind::Text:
        return "string";
    case Kind::Int:
        return "integer";
    case Kind::Number:
        return "number";
    case Kind::Bool:
        return "boolean";
    case Kind::Object:
    case Kind::Card:
    case Kind::Map:
        return "object";
    default:
        return "array";
    }
}

// Builds the schema of one object from its table. The references it writes resolve only within the
// whole schema, where routeSchema adds the matching $defs.
nlohmann::json schemaOf(const std::vector<Field>& fields)
{
    nlohmann::json props = nlohmann::json::object();
    for (const Field& f : fields) {
        nlohmann::json p = {{"type", schemaType(f.kind)}, {"description", f.meaning}};
        switch (f.kind) {
        case Kind::Texts:
            p["items"] = {{"type", "string"}};
            break;
        case Kind::Screens:
            p["items"] = {{"$ref", "#/$defs/screen"}};
            break;
        case Kind::Cards:
            p["items"] = {{"$ref", "#/$defs/card"}};
            break;
        case Kind::Card:
            // Replaces the plain type instead of adding items, since the value is a single card
            // whose shape is in the definition. The description is given again because the
            // replacement drops it.
            p = {{"$ref", "#/$defs/card"}, {"description", f.meaning}};
            break;
        case Kind::Choices:
            p["items"] = {{"$ref", "#/$defs/picture"}};
            break;
        case Kind::Steps:
            p["items"] = {{"$ref", "#/$defs/step"}};
            break;
        case Kind::Map:
            p = {{"$ref", "#/$defs/map"}, {"description", f.meaning}};
            break;
        default:
            break;
        }
        props[f.key] = p;
    }
    // Forbidding additional properties matches objectWith, which reports every key that is not in
    // the table.
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

} // namespace

// The order must follow the values of StepKind: readStep turns an index into the enum and
// stepKindName turns it back. A kind added to one and not the other, or at another place, would
// mix up names and kinds.
const std::vector<std::string>& stepKindNames()
{
    static const std::vector<std::string> names = {"question", "typed", "picture", "puzzle",
                                                   "artefact", "final", "waypoint"};
    return names;
}

// The pointer stays valid for the whole run because the list is static and constant.
const char* stepKindName(StepKind kind)
{
    return stepKindNames()[static_cast<std::size_t>(kind)].c_str();
}

// These are the kinds that go on by "right" and "wrong"; the others use "next" or, for the final
// one, end the quest.
bool isQuestionKind(StepKind kind)
{
    return kind == StepKind::Question || kind == StepKind::Typed || kind == StepKind::Picture ||
           kind == StepKind::Puzzle;
}

// Returns null when there is no such step. The pointer leads into steps and is lost if that list
// is changed.
const RouteStep* Route::step(const std::string& stepName) const
{
    for (const RouteStep& s : steps)
        if (s.name == stepName)
            return &s;
    return nullptr;
}

// The index is the goal's place in the list, from 0; -1 means there is none. readRoute also uses
// it on the goals read so far to find a repeated one.
int Route::goalIndex(const std::string& goalName) const
{
    auto it = std::find(goals.begin(), goals.end(), goalName);
    return it == goals.end() ? -1 : static_cast<int>(it - goals.begin());
}

// Needs at least one step, which readRoute guarantees for the routes it returns. It also refuses a
// start that names no step, so for those routes the fallback serves the case of no start being
// given.
const RouteStep& Route::firstStep() const
{
    if (const RouteStep* s = step(start))
        return *s;
    return steps.front();
}

// Gives the place of the key when the object has it, else the place of the object itself, so a
// problem about a missing field still points at the object that lacks it. A null node gives a
// default position.
SourcePos positionOf(const JsonValue* node, const char* key)
{
    if (!node)
        return {};
    if (key && node->isObject())
        if (const JsonMember* m = node->findMember(key))
            return m->keyPos;
    return node->pos;
}

Route readRoute(const std::filesystem::path& file, const std::filesystem::path& questDir,
                const ThemeTemplates& themes)
{
    Route route;
    route.file = file;
    // Named as the quest folder's other files are in problems: relative to the folder.
    const std::string shown = std::filesystem::relative(file, questDir).generic_string();
    // Shared ownership keeps the tree at one address, so the node pointers in steps, cards and
    // screens stay good when the Route is returned or copied.
    route.document = std::make_shared<JsonValue>(parseJson(readContentText(file, shown), shown));
    const JsonValue& doc = *route.document;
    std::vector<ContentProblem> problems;
    Reader r(problems, questDir);
    // Without an object at the top no field can be read, so this is thrown at once instead of
    // being collected.
    if (!r.objectWith(doc, kRouteFields, "a route"))
        throw ContentError(problems);

    route.name = r.text(doc, "name", true);
    route.id = r.text(doc, "id");
    if (route.id.empty())
        route.id = std::filesystem::absolute(questDir).lexically_normal().filename().string();
    // Runs after the default is applied, so a folder's name has to meet the same rule as an id
    // written in the route.
    if (route.id.empty() || !QuestFolder::isPlainName(route.id))
        r.problem(positionOf(&doc, "id"), "id", "'" + route.id + "' cannot be a quest's id: it names a file");
    route.theme = r.text(doc, "theme");
    if (route.theme.empty())
        route.theme = "town";
    // The empty list stands for the templates of a theme that was not found, so the reading of
    // screens can go on and report its own problems.
    std::vector<std::string> themeNames, none;
    for (const auto& [name, templates] : themes)
        themeNames.push_back(name);
    const auto theme = themes.find(route.theme);
    if (theme == themes.end())
        r.problem(positionOf(&doc, "theme"), "theme",
                  "no theme '" + route.theme + "'" + nameHint(route.theme, themeNames, "themes"));
    const std::vector<std::string>& themeTemplates = theme == themes.end() ? none : theme->second;
    route.loadingTitle = r.text(doc, "loadingTitle");
    route.intro = readScreens(r, doc, "intro", themeTemplates);
    route.closing = readScreens(r, doc, "closing", themeTemplates);
    // The flow looks these two screens up by name.
    auto fixedTitle = [&](const std::vector<RouteScreen>& screens, const char* title) {
        // Only a different title is refused; leaving it out is accepted. Screens after the first
        // may have any title.
        if (!screens.empty() && !screens.front().title.empty() && screens.front().title != title)
            r.problem(positionOf(screens.front().node, "title"), "title",
                      std::string("the first of these screens is always titled '") + title + "'");
    };
    fixedTitle(route.intro, kFirstIntroTitle);
    fixedTitle(route.closing, kFirstClosingTitle);
    if (route.intro.empty())
        r.problem(positionOf(&doc, "intro"), "intro",
                  "at least one introduction screen: the last one starts the quest");
    if (route.closing.empty())
        r.problem(positionOf(&doc, "closing"), "closing",
                  "at least one closing screen after the final artefact");
    route.farewell = r.text(doc, "farewell");
    route.resumeText = r.text(doc, "resumeText");
    // The fallback 0 lies outside 1 to 1440 and never leaves this function: an absent limit is
    // reported just below, and a bad one by integer itself.
    route.timeLimit = r.integer(doc, "timeLimit", 1, 1440, 0);
    // Needed because integer says nothing about an absent key.
    if (!doc.find("timeLimit"))
        r.problem(doc.pos, "timeLimit", "missing: the minutes the whole quest may take");
    route.timeOut = r.text(doc, "timeOutText");
    route.stepTimeOut = r.text(doc, "stepTimeOutText");
    route.searchTimeOut = r.text(doc, "searchTimeOutText");
    if (const auto* goals = r.array(doc, "goals"))
        for (const JsonValue& g : *goals) {
            // A repeated goal is refused because steps mark goals by name: in a list of A, B, A
            // the third is found at index 0 and reported.
            if (!g.isString() || g.asString().empty())
                r.problem(g.pos, "goals", "each goal is a name (a text that is not empty)");
            else if (route.goalIndex(g.asString()) >= 0)
                r.problem(g.pos, "goals", "a second goal named '" + g.asString() + "'");
            else
                route.goals.push_back(g.asString());
        }
    route.start = r.text(doc, "start");
    // Only the type is checked here; the keys inside are passed on as they are, without a
    // complaint about unknown ones.
    if (const JsonValue* settings = doc.find("settings")) {
        if (settings->isObject())
            route.settings = toNlohmann(*settings);
        else
            r.problem(settings->pos, "settings",
                      std::string("expected an object, found ") + settings->typeName());
    }
    if (const auto* steps = r.array(doc, "steps"))
        for (const JsonValue& s : *steps)
            if (r.objectWith(s, kStepFields, "a step"))
                route.steps.push_back(readStep(r, s));
    if (route.steps.empty())
        r.problem(positionOf(&doc, "steps"), "steps", "a route has at least one step");
    // A step of an unknown kind would only bring complaints that follow from the kind.
    for (const RouteStep& s : route.steps)
        if (s.kindKnown)
            checkStepKind(r, s);
    // Must come after all steps and goals are read, since a way may name a step that stands later
    // in the file.
    checkWays(r, route);
    // Nothing half-read gets out: either every problem is thrown in one go, or the route has
    // passed all the checks above.
    if (!problems.empty())
        throw ContentError(problems);
    return route;
}

// The required lists are kept by hand and have to match what the reader insists on. Needs that
// depend on a step's kind, such as "answer" for a typed step, are not expressed here and are found
// only by checkStepKind.
nlohmann::json routeSchema()
{
    nlohmann::json schema = schemaOf(kRouteFields);
    schema["$schema"] = "https://json-schema.org/draft/2020-12/schema";
    schema["title"] = "Zandor Quest route";
    schema["required"] = {"name", "timeLimit", "intro", "closing", "steps"};
    nlohmann::json step = schemaOf(kStepFields);
    step["required"] = {"name", "kind", "sign"};
    // Taken from the list the reader uses, so a new kind appears in the schema without a change
    // here.
    step["properties"]["kind"]["enum"] = stepKindNames();
    // The names of these definitions must be the ones schemaOf writes into its references: screen,
    // card, picture, map and step. Cards get no required list, as readCard asks for no field.
    schema["$defs"] = {{"screen", schemaOf(kScreenFields)},
                       {"card", schemaOf(kCardFields)},
                       {"picture", schemaOf(kChoiceFields)},
                       {"map", schemaOf(kMapFields)},
                       {"step", step}};
    schema["$defs"]["screen"]["required"] = {"text"};
    schema["$defs"]["picture"]["required"] = {"picture"};
    schema["$defs"]["map"]["required"] = {"lat", "lon"};
    return schema;
}

} // namespace zq::authoring
