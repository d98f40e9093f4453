/*
 * Finds the scene object that a typed word means: a path, a number from the last look or a label
 * on the screen. Numbers are read from a list of references kept in the runner context, while
 * labels are matched against a fresh description of the scene. Each way ends in one object or a
 * script error.
 */
#include "app/ControlLookup.h"

#include "app/SceneDescription.h"
#include "app/ScriptCommands.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace zq::app {

namespace {

// Nine digits at most, so the value fits a long on every platform and stol cannot overflow. A
// longer run of digits is treated as a label.
bool allDigits(const std::string& w)
{
    return !w.empty() && w.size() <= 9 &&
           std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string joinedLabels(const std::vector<std::string>& labels)
{
    std::string s;
    for (const std::string& l : labels)
        s += (s.empty() ? "" : " / ") + l;
    return s;
}

// Keeps the order of the description, because a control's number is its place in this list plus
// one.
std::vector<Ref<GameObject>> refsOf(const SceneDescription& d)
{
    std::vector<Ref<GameObject>> refs;
    for (const auto& c : d.controls())
        refs.emplace_back(const_cast<GameObject*>(c.object)); // the scene is ours to act on
    return refs;
}

GameObject& byNumber(RunnerContext& cx, const ScriptLine& line, const std::string& word)
{
    // Without an earlier look the present screen is numbered and kept, so later numbers refer to
    // this same list until the next look replaces it.
    if (!cx.lookedControls())
        cx.lookedControls() = refsOf(SceneDescription(cx.engine()));
    const auto& controls = *cx.lookedControls();
    long n = std::stol(word);
    // Numbers start at 1, so "0" is refused along with those past the end.
    if (n < 1 || static_cast<size_t>(n) > controls.size())
        throw scriptError(line, "look numbered " + std::to_string(controls.size()) +
                                    " buttons and fields; there is no " + word);
    GameObject* g = controls[static_cast<size_t>(n - 1)].get();
    // Numbers do not shift when a control goes away: its entry stays in the list and is refused
    // here. The null test has to come first, as the other two use the object.
    if (!g || !g->activeInHierarchy() || g->destroyPending())
        throw scriptError(line, "[" + word + "] has left the screen since the last look; look again");
    return *g;
}

GameObject& byLabel(RunnerContext& cx, const ScriptLine& line, const std::string& word,
                    const std::vector<std::string>& kinds)
{
    SceneDescription now(cx.engine());
    std::vector<size_t> matches;
    for (size_t i = 0; i < now.controls().size(); ++i) {
        const auto& c = now.controls()[i];
        if (c.offScreen || std::find(kinds.begin(), kinds.end(), c.kind) == kinds.end())
            continue;
        // With the labels A and B, the words "A / B", "A" and "B" all match. The comparison is
        // exact, so letter case and spaces count.
        if (joinedLabels(c.labels) == word ||
            std::find(c.labels.begin(), c.labels.end(), word) != c.labels.end())
            matches.push_back(i);
    }
    std::string what =
        kinds.size() == 1 ? kinds[0] == "Button" ? "button" : "input field" : "button or field";
    if (matches.empty())
        throw scriptError(line, "no " + what + " on the screen shows \"" + word +
                                    "\" (look lists them; a path starts with /)");
    if (matches.size() > 1) {
        std::string list;
        for (size_t i : matches)
            list += "\n  [" + std::to_string(i + 1) + "] " + now.controls()[i].object->path();
        throw scriptError(line, "\"" + word + "\" is shown by " + std::to_string(matches.size()) + " " +
                                    what + "s; name one by its number or path:" + list);
    }
    return const_cast<GameObject&>(*now.controls()[matches[0]].object);
}

} // namespace

void rememberLook(RunnerContext& cx, const SceneDescription& screen)
{
    cx.lookedControls() = refsOf(screen);
}

GameObject& resolveControl(RunnerContext& cx, const ScriptLine& line, const std::string& word,
                           const std::vector<std::string>& kinds)
{
    // The order of these tests decides what a word means. A label that starts with a slash is read
    // as a path, and one made of a few digits, such as "4", as a number, so such controls need
    // their path or number. A number is not checked against kinds.
    if (word.starts_with("/") || kinds.empty())
        return cx.visibleObject(line, word);
    if (allDigits(word))
        return byNumber(cx, line, word);
    return byLabel(cx, line, word, kinds);
}

} // namespace zq::app
