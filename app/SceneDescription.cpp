/*
 * Turns the live scene into a plain-text description and a numbered list of controls, all during
 * construction, so an object of the class is a snapshot and later scene changes do not reach it.
 * The constructor first gathers the objects that get a section of their own, then runs the section
 * writers, which append to one shared string in printing order. Panels go through two stages: a
 * recursive walk collects items into a tree of groups, and a second walk prints that tree. Control
 * numbers are handed out while printing, so the order of printing is the order of numbering.
 */
#include "app/SceneDescription.h"

#include "app/LabelText.h"
#include "app/PuzzleCommands.h"
#include "platform/ar/ArSession.h"
#include "platform/ar/CameraDevice.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/touch/ScreenHit.h"
#include "platform/tween/TweenEngine.h"
#include "quest/GoalsController.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

namespace zq::app {

namespace {

// The message log shows this many of its last lines; the rest is summed up.
constexpr size_t kMessageLines = 5;
// Lines of text longer than this many characters are broken at spaces.
constexpr size_t kTextWidth = 64;

// Strips newlines, carriage returns and spaces from the end only; tabs and leading space stay. A
// label holding nothing but these comes back empty, which callers read as a blank label.
std::string trimmedEnd(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

std::string inQuotes(const std::string& s)
{
    return "\"" + s + "\"";
}

// A path as it must be typed in a script line: in quotes when it holds a space, a quote or a #.
std::string scriptWord(const std::string& s)
{
    if (s.find_first_of(" \t\"#\\") == std::string::npos)
        return s;
    // Quotes and backslashes get a backslash in front, so a name such as a"b comes out as "a\"b"
    // and its inner quote does not end the word.
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

bool shown(const Component& c)
{
    if (!c.enabled())
        return false;
    // Only graphics have an alpha to test. A component that is not a graphic counts as shown as
    // soon as it is enabled.
    auto* g = dynamic_cast<const Graphic*>(&c);
    return !g || g->alpha() > 0;
}

// The text a shown label puts on the screen; empty for anything else and for a blank label.
std::string shownText(const Component& c)
{
    if (!shown(c))
        return {};
    if (auto* t = dynamic_cast<const Text*>(&c))
        return trimmedEnd(t->text());
    if (auto* r = dynamic_cast<const RichText*>(&c))
        return trimmedEnd(r->plainText());
    return {};
}

// The name of the picture a shown image puts on the screen; empty for a plain rectangle.
std::string shownPicture(const Component& c)
{
    if (!shown(c))
        return {};
    if (auto* i = dynamic_cast<const Image*>(&c); i && i->sprite()) {
        const Sprite& s = *i->sprite();
        // The sprite's own name wins, then its texture's name, then a fixed phrase. A sprite
        // without names thus still gives a non-empty result, which matters because callers take
        // empty to mean there is no picture.
        if (!s.name().empty())
            return s.name();
        return s.texture() && !s.texture()->name().empty() ? s.texture()->name() : "(unnamed picture)";
    }
    if (auto* r = dynamic_cast<const RawImage*>(&c); r && r->texture())
        return r->texture()->name().empty() ? "(unnamed picture)" : r->texture()->name();
    return {};
}

// Looks at this object's own components, not its children, and stops at the first picture found.
// Components waiting to be destroyed are passed over.
std::string ownPicture(const GameObject& g)
{
    for (const auto& c : g.components())
        if (!c->destroyPending())
            if (std::string p = shownPicture(*c); !p.empty())
                return p;
    return {};
}

// The shown labels at and below g, one after another (a button's caption, a field's placeholder).
void labelsBelow(const GameObject& g, std::vector<std::string>& out)
{
    if (!g.activeInHierarchy())
        return;
    for (const auto& c : g.components())
        if (!c->destroyPending())
            if (std::string t = shownText(*c); !t.empty())
                out.push_back(t);
    for (const auto& ch : g.children())
        labelsBelow(*ch, out);
}

std::string joined(const std::vector<std::string>& parts, const std::string& sep)
{
    std::string s;
    // The separator depends on whether anything has been written yet, not on the index, so empty
    // parts at the front add no separator.
    for (const std::string& p : parts)
        s += (s.empty() ? "" : sep) + p;
    return s;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// True only when the rectangle lies wholly outside; a partly visible one is on the screen.
// Touching an edge counts as outside: x = -100 with width 100 gives 0 <= 0. An object without a
// RectTransform has no rectangle to test and is never reported.
bool offTheScreen(Engine& e, const GameObject& g)
{
    auto* rt = dynamic_cast<const RectTransform*>(&g.transform());
    if (!rt)
        return false;
    Rect r = rt->worldRect();
    Vec2 screen = Screen::of(e).size();
    return r.x + r.width <= 0 || r.y + r.height <= 0 || r.x >= screen.x || r.y >= screen.y;
}

size_t codePoints(std::string_view s)
{
    // In UTF-8, continuation bytes have the top bits 10, so counting the other bytes counts code
    // points. A two-byte letter such as é adds one, and text in any script wraps by characters
    // rather than bytes.
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The line broken at spaces into pieces of at most width code points (a longer word stays whole).
std::vector<std::string> wrapped(const std::string& line, size_t width)
{
    // A line that fits is returned untouched, with its spacing. Only longer lines go through the
    // word loop, which drops leading spaces.
    if (codePoints(line) <= width)
        return {line};
    std::vector<std::string> out;
    std::string current;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = std::min(line.find(' ', i), line.size());
        std::string word = line.substr(i, end - i);
        // The 1 is the space that would join the word to the line. With width 10, "hello" and
        // "world" need 5 + 1 + 5 = 11, so "world" starts a new piece. The test for an empty
        // current keeps an overlong word from pushing out an empty piece before it.
        if (!current.empty() && codePoints(current) + 1 + codePoints(word) > width) {
            out.push_back(std::move(current));
            current = std::move(word);
        } else {
            current += (current.empty() ? "" : " ") + word;
        }
        // Steps over the space just found. After the last word end is line.size(), so i passes the
        // size and the loop stops.
        i = end + 1;
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

// Visits parents before children and skips the whole subtree of an inactive object. The callable
// is handed down by reference, so state it captures is shared by the entire walk.
template <class F> void forEachShown(const GameObject& g, F&& f)
{
    if (!g.activeInHierarchy())
        return;
    f(g);
    for (const auto& ch : g.children())
        forEachShown(*ch, f);
}

} // namespace

SceneDescription::SceneDescription(Engine& engine) : engine_(engine), scene_(engine.sceneOrNull())
{
    // Without a scene the text is this one sentence and the list of controls stays empty.
    // Returning here also lets the section writers use scene_ without checking it.
    if (!scene_) {
        text_ = "No scene is loaded.\n";
        return;
    }
    std::string head = "Scene " + scene_->name();
    if (engine_.quitRequested())
        head += "; the app has quit";
    else if (!engine_.focused())
        head += "; the app is out of focus";
    text_ = head + "\n";

    // elsewhere_ has to be complete before describePanels runs, since collect consults it to leave
    // these objects and everything below them out of the panels.
    if (GameObject* info = scene_->find("info"))
        elsewhere_.insert(info);
    if (GameObject* q = scene_->find("questTimer"))
        countdowns_.push_back(q);
    // The whole quest's countdown is found by its registered name: nothing here depends on the
    // class itself.
    if (const TypeDesc* total = engine_.registry().find("totalTimer"); total && total->isInstance)
        for (const auto& root : scene_->roots())
            forEachShown(*root, [&](const GameObject& g) {
                // The search in countdowns_ keeps an object from being listed twice, for instance
                // when questTimer itself carries the component or one object carries two of them.
                for (const auto& c : g.components())
                    if (!c->destroyPending() && c->enabled() && total->isInstance(*c) &&
                        std::find(countdowns_.begin(), countdowns_.end(), &g) == countdowns_.end())
                        countdowns_.push_back(&g);
            });
    elsewhere_.insert(countdowns_.begin(), countdowns_.end());
    if (auto* goals = scene_->findObjectOfType<GoalsController>())
        for (const auto& element : goals->goalsUIs)
            if (const GameObject* g = element.get())
                elsewhere_.insert(g);

    // The order of these calls is the order of the text. Control numbers are given out in
    // describePanels.
    describePanels();
    describeMessageLog();
    describeCountdowns();
    describeGoals();
    describeTouchables();
    text_ += describePuzzles(engine_);
    describeCamera();
}

void SceneDescription::emit(int indent, const std::string& head, const std::string& body, bool wrap)
{
    // Continuation lines of a quoted text line up under its first character; long lines are
    // broken at spaces (with wrap), so that a paragraph stays readable in a terminal.
    std::string pad(static_cast<size_t>(indent), ' ');
    std::vector<std::string> lines;
    for (const std::string& l : splitLines(body))
        for (std::string& part : wrap ? wrapped(l, kTextWidth) : std::vector<std::string>{l})
            lines.push_back(std::move(part));
    // An empty body still needs one line, because lines[0] is read below and the head has to be
    // printed.
    if (lines.empty())
        lines.emplace_back();
    text_ += pad + head + lines[0] + "\n";
    size_t quote = lines[0].find('"');
    // Example: indent 2, head "Text " (5 characters) and a body opening with a quote at 0 give 2 +
    // 5 + 0 + 1 = 8 spaces, the column just after the quote. A body without a quote lines up under
    // its own start.
    std::string more = pad + std::string(head.size() + (quote == std::string::npos ? 0 : quote + 1), ' ');
    // Blank lines inside a text are written without padding, so they carry no trailing spaces.
    for (size_t i = 1; i < lines.size(); ++i)
        text_ += (lines[i].empty() ? std::string() : more + lines[i]) + "\n";
}

void SceneDescription::describePanels()
{
    // Comparing the length before and after tells whether any panel wrote something, without each
    // call having to report back.
    size_t before = text_.size();
    // Front to back, as a person sees them: the screen canvases from the last drawn, each one's
    // panels from the topmost (the last in tree order); then the canvases on signs, seen through
    // the camera behind them, each as one panel while its sign is tracked.
    const std::vector<const GameObject*> screens = screenCanvasesInDrawingOrder(*scene_);
    for (auto c = screens.rbegin(); c != screens.rend(); ++c) {
        const auto& panels = (*c)->children();
        for (auto it = panels.rbegin(); it != panels.rend(); ++it)
            if ((*it)->activeInHierarchy())
                describePanel(**it, marks(**it));
    }
    for (Canvas* canvas : scene_->findObjectsOfType<Canvas>()) {
        const GameObject& g = canvas->gameObject();
        // collect already descends through children, so a canvas nested under another one would be
        // described twice if it were also taken here.
        if (!isWorldCanvas(g) || underCanvas(*g.parent()))
            continue;
        if (auto* sign = g.getComponentInParent<ImageTargetBehaviour>()) {
            TrackingStatus s = sign->status();
            if (s == TrackingStatus::Tracked || s == TrackingStatus::ExtendedTracked)
                describePanel(g, " (over sign " + sign->targetName() + ")");
        }
    }
    if (text_.size() == before)
        text_ += "Nothing to read on the screen.\n";
}

void SceneDescription::describePanel(const GameObject& panel, const std::string& where)
{
    // Collecting first and printing afterwards lets the number of items decide the form: nothing
    // at all, a single line, or a heading with an indented list.
    Group group = collect(panel);
    if (group.size() == 0)
        return;
    const bool offScreen = offTheScreen(engine_, panel);
    if (group.size() == 1) {
        const Group* only = &group;
        // Safe to follow the first part: collect keeps only parts with something to say, so a
        // group of size 1 without items of its own has exactly one part.
        while (only->items.empty())
            only = &only->parts.front();
        const Item& it = only->items.front();
        // A click or type line already ends in its path, so the place is added after the body.
        // Other items get the object's path and the place in front. Only texts are wrapped, which
        // keeps a command on one line.
        emit(0, head(it, offScreen) + (it.namesItsPath ? "" : it.object->path() + where + ": "),
             it.body + (it.namesItsPath ? where : ""), it.kind == "Text");
        return;
    }
    text_ += "Panel " + panel.path() + where + "\n";
    emitGroup(2, group, offScreen);
}

// Has a side effect: a numbered item is added to controls_ here. Call it exactly once for an item,
// at the moment it is printed, or the printed numbers and the list drift apart.
std::string SceneDescription::head(const Item& it, bool offScreen)
{
    if (!it.numbered)
        return it.kind + " ";
    controls_.push_back({it.object, it.kind, it.labels, offScreen});
    // The size is read after the push, so the first control prints as [1] and sits at index 0.
    return "[" + std::to_string(controls_.size()) + "] " + it.kind + " ";
}

std::string SceneDescription::marks(const GameObject& panel) const
{
    std::vector<std::string> m;
    if (offTheScreen(engine_, panel))
        m.emplace_back("outside the screen");
    // Without a tween service nothing can be marked as moving, and the panel is described as
    // still.
    if (auto* tweens = engine_.findService<TweenEngine>(); tweens && tweens->isTweening(panel.transform()))
        m.emplace_back("moving");
    return m.empty() ? std::string() : " (" + joined(m, ", ") + ")";
}

// Prints an object's own items before those of its children and recurses through the parts. The
// off-screen flag is passed on to the controls recorded on the way.
void SceneDescription::emitGroup(int indent, const Group& group, bool offScreen)
{
    for (const Item& it : group.items)
        emit(indent, head(it, offScreen), it.body, it.kind == "Text");
    for (const Group& sub : group.parts) {
        // Being outside is inherited: once a panel is off the screen, the controls in its
        // sub-panels are recorded as off the screen too, whatever their own rectangles say.
        bool subOff = offScreen || offTheScreen(engine_, *sub.object);
        // A part with a single thing to say reads as that thing; a bigger one gets a heading.
        if (sub.size() == 1) {
            emitGroup(indent, sub, subOff);
            continue;
        }
        // The short name is enough here, because the panel's heading further up gives the full
        // path.
        text_ += std::string(static_cast<size_t>(indent), ' ') + "Panel " + sub.object->name() +
                 marks(*sub.object) + "\n";
        emitGroup(indent + 2, sub, subOff);
    }
}

// Builds the tree for one object and calls itself for the children. A hidden object, or one with
// its own section, yields an empty group, which cuts off everything below it. Nothing is printed
// or numbered here, so the method can stay const.
SceneDescription::Group SceneDescription::collect(const GameObject& g) const
{
    Group group{&g, {}, {}};
    if (!g.activeInHierarchy() || elsewhere_.count(&g))
        return group;
    std::vector<Item>& items = group.items;
    // A control speaks for the labels and pictures inside it.
    if (auto* b = g.getComponent<Button>(); b && b->enabled()) {
        // A disabled button does not get here; its labels and pictures are then listed as ordinary
        // items by the loops below.
        std::vector<std::string> labels;
        labelsBelow(g, labels);
        std::string body = labels.empty() ? g.name() : inQuotes(joined(labels, " / "));
        // Behind a caption a picture is mostly the button's background; without one it is an icon.
        if (std::string p = ownPicture(g); !p.empty() && labels.empty())
            body += " [picture " + p + "]";
        // What another object covers is not offered: a finger there would press that one instead.
        if (GameObject* cover = aimAt(engine_, g).coveredBy) {
            // A covered button is listed without a number, so it does not enter controls_ and
            // cannot be chosen by number.
            items.push_back({&g, "Button", body + " (covered by " + cover->path() + ")", false, labels, false});
            return group;
        }
        // screenChanges finds a control's path by searching for ": click ", ": type " and "): ",
        // so these phrases must be changed in both places together. A button that is not
        // interactable still gets a number.
        body += b->interactable() ? ": click " + scriptWord(g.path())
                                  : " (not interactable): " + scriptWord(g.path());
        items.push_back({&g, "Button", body, true, labels, true});
        return group;
    }
    if (auto* f = g.getComponent<InputField>(); f && f->enabled()) {
        std::string body;
        // The field's text, or its placeholder while it is empty.
        std::vector<std::string> labels;
        labelsBelow(g, labels);
        // The field's own text is preferred to the labels collected below it, which serve only to
        // report what an empty field shows.
        if (!f->text().empty())
            body = inQuotes(f->text());
        else
            body = labels.empty() ? "(empty)" : "(empty, shows " + inQuotes(joined(labels, " / ")) + ")";
        if (GameObject* cover = aimAt(engine_, g).coveredBy) {
            items.push_back({&g, "Input field", body + " (covered by " + cover->path() + ")", false, labels, false});
            return group;
        }
        body += f->interactable() ? ": type " + scriptWord(g.path()) + " \"TEXT\""
                                  : " (not interactable): " + scriptWord(g.path());
        items.push_back({&g, "Input field", body, true, labels, true});
        return group;
    }
    if (auto* s = g.getComponent<Slider>(); s && s->enabled()) {
        char value[32];
        // snprintf cuts the text at the buffer's size, so a huge value cannot overrun it. A value
        // of 0.5 prints as 0.50.
        std::snprintf(value, sizeof value, "%.2f", static_cast<double>(s->value()));
        items.push_back({&g, "Slider", value, false});
        return group;
    }
    for (const auto& c : g.components()) {
        if (c->destroyPending())
            continue;
        // A component gives at most one item: its text if it has any, otherwise its picture. Plain
        // rectangles and blank labels give none.
        if (std::string t = shownText(*c); !t.empty())
            items.push_back({&g, "Text", inQuotes(t), false});
        else if (std::string p = shownPicture(*c); !p.empty())
            items.push_back({&g, "Picture", p, false});
    }
    // Dropping empty groups here is a rule describePanel relies on when it follows parts.front()
    // down to a single item.
    for (const auto& ch : g.children())
        if (Group sub = collect(*ch); sub.size() > 0)
            group.parts.push_back(std::move(sub));
    return group;
}

void SceneDescription::describeMessageLog()
{
    GameObject* info = scene_->find("info");
    auto text = info ? labelText(engine_.registry(), *info) : std::nullopt;
    if (!text)
        return;
    // A log the quest keeps off the player's screen (its label not drawn) is not described.
    if (const Text* label = info->getComponent<Text>(); label && !label->isActiveAndEnabled())
        return;
    std::vector<std::string> lines;
    // Empty lines are removed before counting, so both the limit and the total in the heading
    // refer to lines with content.
    for (const std::string& l : splitLines(*text))
        if (!l.empty())
            lines.push_back(l);
    if (lines.empty()) {
        text_ += "Message log (" + info->path() + "): empty\n";
        return;
    }
    // With 8 lines skip is 3 and the heading says "last 5 of 8 lines"; with 5 or fewer it is 0 and
    // the note is left out. The comparison comes first because the unsigned subtraction would wrap
    // around for a short log.
    size_t skip = lines.size() > kMessageLines ? lines.size() - kMessageLines : 0;
    text_ +=
        "Message log (" + info->path() + ")" +
        (skip ? ", last " + std::to_string(kMessageLines) + " of " + std::to_string(lines.size()) + " lines"
              : "") +
        ":\n";
    // The indent is more than looks: screenChanges skips the log from its heading until the next
    // unindented line, so an unindented log line would be taken for the start of another section.
    for (size_t i = skip; i < lines.size(); ++i)
        text_ += "  " + lines[i] + "\n";
}

void SceneDescription::describeCountdowns()
{
    for (const GameObject* g : countdowns_) {
        auto text = labelText(engine_.registry(), *g);
        // A missing label and one holding only spaces or line ends both read as blank. The part
        // before the colon stays the same from one reading to the next, which lets screenChanges
        // report a running countdown as changed rather than as gone and new.
        std::string shows = text && !trimmedEnd(*text).empty() ? inQuotes(trimmedEnd(*text)) : "blank";
        std::string which = g->name() == "questTimer" ? "step" : "whole quest";
        text_ += "Countdown (" + which + ") " + g->path() + ": " + shows + "\n";
    }
}

void SceneDescription::describeGoals()
{
    auto* goals = scene_->findObjectOfType<GoalsController>();
    if (!goals || goals->goalsUIs.empty())
        return;
    std::string line = "Goals:";
    for (int i = 0; i < goals->goalsUIs.count(); ++i) {
        const GameObject* g = goals->goalsUIs[i].get();
        // The slot of a destroyed or hidden goal is kept with a note in place of its picture, so
        // the later goals keep their numbers.
        std::string picture = !g ? "(gone)" : !g->activeInHierarchy() ? "(hidden)" : ownPicture(*g);
        if (picture.empty())
            picture = "(no picture)";
        // completeGoals holds zero-based indexes, while the printed number is one higher: index 0
        // is shown as [1]. These numbers are separate from the control numbers.
        bool reached = std::find(goals->completeGoals.begin(), goals->completeGoals.end(), i) !=
                       goals->completeGoals.end();
        line += " [" + std::to_string(i + 1) + "] " + picture + (reached ? " (reached)" : "");
    }
    text_ += line + "\n";
}

void SceneDescription::describeTouchables()
{
    std::vector<std::string> paths;
    // Paths are compared rather than objects, so several colliders on one object, or several
    // objects sharing a path, give one entry. The first occurrence sets the order.
    for (Collider* c : scene_->findObjectsOfType<Collider>())
        if (c->enabled() && !underCanvas(c->gameObject()) &&
            std::find(paths.begin(), paths.end(), c->gameObject().path()) == paths.end())
            paths.push_back(c->gameObject().path());
    if (!paths.empty())
        text_ += "To tap: " + joined(paths, ", ") + "\n";
}

void SceneDescription::describeCamera()
{
    auto* camera = engine_.findService<CameraDevice>();
    if (!camera) {
        text_ += "Camera: none\n";
        return;
    }
    auto* recogniser = engine_.findService<ScriptedRecogniser>();
    // The camera's source is named only when no scripted recogniser is present; with one, the
    // signs are described below instead.
    text_ += std::string("Camera: ") + (camera->isRunning() ? "running" : "stopped") + ", torch " +
             (camera->torchOn() ? "on" : "off") +
             (recogniser ? "" : ", watching " + camera->backend().describe()) + "\n";
    auto* session = engine_.findService<ArSession>();
    if (!session)
        return;
    // With a scripted recogniser the player is told which signs can be held up; otherwise the text
    // reports what the recogniser makes of the camera's picture.
    if (!recogniser) {
        describeRecognition(*session);
        return;
    }
    std::vector<std::string> names, inView;
    for (DataSet* ds : session->objectTracker().dataSets()) {
        if (!ds->isActive())
            continue;
        for (ImageTargetBehaviour* t : ds->trackables()) {
            const std::string& n = t->targetName();
            // Several targets may share a name. The first one met in an active data set decides
            // what is said about tracking, and the rest are skipped.
            if (std::find(names.begin(), names.end(), n) != names.end())
                continue;
            names.push_back(n);
            bool held = recogniser && recogniser->inView(n);
            TrackingStatus s = t->status();
            bool tracked = s == TrackingStatus::Tracked || s == TrackingStatus::ExtendedTracked;
            // A sign is listed if it is held up or tracked. One held up but not recognised reads
            // "(not tracked yet)", and one still tracked after being taken away stays in the list.
            if (held || tracked)
                inView.push_back(n + (tracked ? " (tracked)" : " (not tracked yet)"));
        }
    }
    if (names.empty()) {
        text_ += "Signs: none can be shown now (no image target is being looked for)\n";
        return;
    }
    text_ += "Signs that can be shown: " + joined(names, ", ") + "\n";
    text_ +=
        "In front of the camera: " + (inView.empty() ? std::string("nothing") : joined(inView, ", ")) + "\n";
    if (!camera->isRunning())
        text_ += "(the camera is stopped: a sign held up now is seen once it runs again)\n";
}

} // namespace zq::app

namespace zq::app {

// Lists each target of the active data sets with its status, including those not seen at present.
// Unlike the list of signs in describeCamera, targets with the same name are not merged.
void SceneDescription::describeRecognition(ArSession& session)
{
    std::vector<std::string> seen;
    for (DataSet* ds : session.objectTracker().dataSets()) {
        if (!ds->isActive())
            continue;
        for (ImageTargetBehaviour* t : ds->trackables()) {
            std::string s = t->targetName() + " " + trackingStatusName(t->status());
            // The inlier count is given only for a target with a pose; without one the status
            // stands alone.
            if (t->status() != TrackingStatus::NoPose)
                s += ", " + std::to_string(t->inliers()) + " inliers";
            seen.push_back(s);
        }
    }
    text_ += "Recogniser sees: " +
             (seen.empty() ? std::string("no image target is being looked for") : joined(seen, "; ")) + "\n";
}

} // namespace zq::app
