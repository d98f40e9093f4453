/*
 * Checks loaded quest content for mistakes that would stop or spoil play, and reports each through
 * the check context as a problem or a warning. The scene's roots and the loaded templates are
 * gathered first; then the scene's components, the step templates and finally the graph of steps
 * are checked. The graph is built from template references found through the registered field
 * descriptions, not from a fixed list of fields. While single steps are checked, two notes are
 * kept for the graph: which artefacts mark which goal, and which steps already have a reported
 * missing way.
 */
#include "game/QuestContentCheck.h"

#include "platform/media/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scenefiles/SceneFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/scene/FieldCodec.h"
#include "map/MapController.h"
#include "puzzle/PuzzleQuest.h"
#include "puzzle/ST_PuzzleDisplay.h"
#include "puzzle/ST_PuzzleTile.h"
#include "quest/GameflowController.h"
#include "quest/GoalsActor.h"
#include "quest/GoalsController.h"
#include "quest/ImageTargetManager.h"
#include "quest/QuestManager.h"
#include "quest/iQuest.h"
#include "screens/InfoPanelsController.h"
#include "steps/AnswerController.h"
#include "steps/AnswerItem.h"
#include "steps/InputDataQuest.h"
#include "steps/InputSend.h"
#include "steps/SelectPictureQuest.h"
#include "steps/iQuestArtefact.h"
#include "steps/iQuestTask.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <typeinfo>

// Sections: helpers; the scene's components; the step templates; the graph of steps.

using namespace zq;

namespace Zandor {

namespace {

// The largest limit in minutes whose seconds fit the countdowns' 32-bit count.
constexpr int kMaxMinutes = std::numeric_limits<int>::max() / 60;

// Visits an object before its children, depth first, with no test of whether it is active, so
// hidden panels are checked like shown ones.
void eachObject(const GameObject& g, const std::function<void(const GameObject&)>& f)
{
    f(g);
    for (auto& c : g.children())
        eachObject(*c, f);
}

void eachObjectOf(const std::vector<const GameObject*>& roots, const std::function<void(const GameObject&)>& f)
{
    for (const GameObject* r : roots)
        eachObject(*r, f);
}

// The dynamic_cast also picks up types derived from T. Results come root by root with parents
// before children, which decides what front() means to a caller.
template <class T> std::vector<const T*> componentsOf(const std::vector<const GameObject*>& roots)
{
    std::vector<const T*> out;
    for (const GameObject* r : roots)
        eachObject(*r, [&](const GameObject& g) {
            for (auto& c : g.components())
                if (auto* t = dynamic_cast<const T*>(c.get()))
                    out.push_back(t);
        });
    return out;
}

// The step templates that the template references of a tree lead to, in the order met.
class WayCollector final : public TemplateVisitor
{
public:
    WayCollector(const Registry& registry, const std::set<const GameObject*>& steps)
        : registry_(registry), steps_(steps)
    {
    }
    // With skipOrganiser, the map screen's target points are left out: they name steps for the
    // organiser to place, not a way a player can take.
    std::vector<const GameObject*> collect(const GameObject& tree, bool skipOrganiser = false)
    {
        // One collector serves many trees, so the result of the previous call is cleared first;
        // the list is returned as a copy.
        found_.clear();
        eachObject(tree, [&](const GameObject& g) {
            for (auto& c : g.components()) {
                if (skipOrganiser && dynamic_cast<const MapController*>(c.get()))
                    continue;
                const TypeDesc* d = registry_.typeOf(*c);
                // Without a description there are no fields to walk, so such a component adds no
                // ways.
                if (!d || !d->fromComponent)
                    continue;
                // The organiser's map screen lists every step as a target point: a list of
                // places, not a way into the quest.
                if (d->name == "MapController")
                    continue;
                // The field descriptions take a non-const object pointer, hence the cast; each
                // field's codec then calls visit for the template references it holds.
                void* self = d->fromComponent(const_cast<Component&>(*c));
                for (const FieldDesc* f : d->fields())
                    f->codec->visitTemplates(f->address(self), *this);
            }
        });
        return found_;
    }
    // A reference may point at a child inside a template, so it is taken to its root, the kind of
    // object steps_ holds. Targets that belong to no step are dropped, and a repeated one is kept
    // once, at its first place.
    void visit(const GameObject& target) override
    {
        const GameObject* root = &const_cast<GameObject&>(target).root();
        if (steps_.count(root) && std::find(found_.begin(), found_.end(), root) == found_.end())
            found_.push_back(root);
    }
    const Registry* registry() const override { return &registry_; }

private:
    const Registry& registry_;
    const std::set<const GameObject*>& steps_;
    std::vector<const GameObject*> found_;
};

// A waypoint (noArtefact) does not count as the end, even when its WayQuest is missing; artefact
// reports that case as an error.
bool isFinalArtefact(const iQuest& step)
{
    auto* a = dynamic_cast<const iQuestArtefact*>(&step);
    return a && !a->WayQuest && !a->noArtefact;
}

// Holds plain pointers into the context's scenes and templates, so those must stay loaded and in
// place while it runs. step fills marking_ and wayErrors_ and graph reads them, so graph has to
// come after the steps.
class Checker
{
public:
    explicit Checker(QuestCheckContext& cx) : cx_(cx)
    {
        for (auto& scene : cx.scenes)
            for (auto& root : scene)
                sceneRoots_.push_back(root.get());
        // A name without a loaded template is passed over. A template counts as a step when its
        // root carries an iQuest, so steps_ and stepRoots_ describe the same objects.
        for (const std::string& name : cx.resources.available())
            if (GameObject* root = cx.resources.loaded(name)) {
                templates_.push_back(root);
                if (auto* step = root->getComponent<iQuest>()) {
                    steps_.push_back(step);
                    stepRoots_.insert(root);
                }
            }
        for (const iQuest* s : steps_)
            hasQuestion_ = hasQuestion_ || dynamic_cast<const iQuestTask*>(s);
        // Goal indices are checked against the first strip found; further strips are not looked
        // at.
        auto strips = componentsOf<GoalsController>(sceneRoots_);
        goals_ = strips.empty() ? nullptr : strips.front();
    }

    void run()
    {
        for (auto* c : componentsOf<GameflowController>(sceneRoots_))
            flowController(*c);
        for (auto* c : componentsOf<AnswerController>(sceneRoots_))
            answerController(*c);
        for (auto* c : componentsOf<ImageTargetManager>(sceneRoots_))
            firstStep(*c);
        for (auto* c : componentsOf<InfoPanelsController>(sceneRoots_))
            infoScreens(*c);
        if (goals_)
            goalsStrip(*goals_);
        for (const iQuest* s : steps_)
            step(*s);
        // Boards, typed answers and send buttons may sit in the scene or in a template, so these
        // checks walk both.
        std::vector<const GameObject*> everything = sceneRoots_;
        everything.insert(everything.end(), templates_.begin(), templates_.end());
        for (auto* c : componentsOf<QuestManager>(sceneRoots_))
            questManager(*c);
        for (auto* c : componentsOf<ST_PuzzleDisplay>(everything))
            puzzleBoard(*c);
        for (auto* c : componentsOf<InputDataQuest>(everything))
            typedAnswer(*c);
        eachObjectOf(everything, [&](const GameObject& g) { sendButton(g); });
        if (goals_)
            goalsWritten(*goals_);
        graph();
    }

private:
    void error(const Component& c, const std::string& field, const std::string& message)
    {
        cx_.problem(c, field, message);
    }
    void warning(const Component& c, const std::string& field, const std::string& message)
    {
        cx_.warning(c, field, message);
    }

    // --- the scene's components ---

    void timeLimit(const Component& c, const std::string& field, int minutes, bool wholeQuest)
    {
        // A limit of 0 passes without a report. The upper bound is 2147483647 / 60 = 35791394
        // minutes; one more minute would be 2147483700 seconds, past a 32-bit int.
        if (minutes < 0 && wholeQuest)
            error(c, field, "a negative total time ends the quest at the first second of the countdown");
        else if (minutes < 0)
            warning(c, field, "a negative time limit means no limit, as 0 does; write 0");
        else if (minutes > kMaxMinutes)
            warning(c, field,
                    std::to_string(minutes) +
                        " minutes is more than the countdown can count in seconds (at most " +
                        std::to_string(kMaxMinutes) + ")");
    }

    // A panel reference the flow uses, with the children it looks up.
    void panel(const Component& c, const std::string& field, const GameObject* g,
               std::initializer_list<std::pair<const char*, bool>> children, const std::string& use)
    {
        // children pairs a child's name with the component it needs, true for a Text and false for
        // an Image. A missing child and one without that component give the same message, one for
        // each child.
        if (!g) {
            error(c, field, "none set, but " + use);
            return;
        }
        for (auto [name, isText] : children) {
            const GameObject* child = g->findChild(name);
            const bool ok = child && (isText ? child->getComponent<Text>() != nullptr
                                             : child->getComponent<Image>() != nullptr);
            if (!ok)
                error(c, field,
                      g->path() + " needs a child \"" + name + "\" with " +
                          (isText ? "a text label" : "an image"));
        }
    }

    void flowController(const GameflowController& c)
    {
        timeLimit(c, "TotalQuestTime", c.TotalQuestTime, true);
        panel(c, "startQuestPanel", c.startQuestPanel.get(), {{"Text", true}, {"Image", false}},
              "every step shows its sign on the start panel");
        panel(c, "introPanel", c.introPanel.get(), {{"present", true}},
              "the resume hides it and the quest's time-out shows its message there");
        if (!c.StartLoadPanel)
            error(c, "StartLoadPanel", "none set, but it is shown at start when saved progress exists");
        // The answer panel matters only when some step is a question, so a quest of artefacts
        // alone may leave it unset.
        if (hasQuestion_ && !c.answerQuestPanel)
            error(c, "answerQuestPanel", "none set, but question steps show the answer panel");
    }

    void answerController(const AnswerController& c)
    {
        if (!hasQuestion_)
            return;
        if (!c.SelectButton)
            error(c, "SelectButton", "none set, but paging the answer cards shows and hides it");
        if (!c.AnswerPanel)
            error(c, "AnswerPanel", "none set, but judging an answer hides it");
    }

    // startTarget may refer to a child of the step's template, so the iQuest is looked for on its
    // root.
    void firstStep(const ImageTargetManager& c)
    {
        if (!c.startTarget)
            error(c, "startTarget", "none set: the introduction's end has no first step to start");
        else if (!c.startTarget->root().getComponent<iQuest>())
            error(c, "startTarget",
                  "'" + c.startTarget->root().name() + "' carries no step (iQuest) on its root");
    }

    // reachesQuest and usesQuit are only set to true here and not cleared, so one variable can
    // gather the result of several lists. With "Start Quest Screen" leading to "Rules" and "Rules"
    // to "quest", reachesQuest becomes true; were the first to say "Rule", the error would be
    // placed at introScreens[0].nextScreenName.
    void screenList(const InfoPanelsController& c, const char* field, const List<introScreen>& list,
                    const char* first, bool& reachesQuest, bool& usesQuit)
    {
        if (list.empty()) {
            error(c, field, "an empty list: no screen can be shown");
            return;
        }
        // The titles are gathered before the links are followed, because a screen may lead to one
        // further down the list.
        std::set<std::string> titles;
        for (const introScreen& s : list)
            titles.insert(s.Title);
        if (!titles.count(first))
            error(c, field,
                  std::string("no screen has the Title \"") + first + "\", with which the sequence begins");
        for (int i = 0; i < list.count(); ++i) {
            const std::string& next = list[i].nextScreenName;
            const std::string at = std::string(field) + "[" + std::to_string(i) + "].nextScreenName";
            if (next == "quest")
                reachesQuest = true;
            else if (next == "Quit")
                usesQuit = true;
            else if (!titles.count(next))
                error(c, at,
                      "\"" + next +
                          "\" names no screen of this list (nor \"quest\" or \"Quit\"); going on from "
                          "this screen fails");
        }
    }

    void infoScreens(const InfoPanelsController& c)
    {
        panel(c, "startPanel", c.startPanel.get(), {{"Text", true}, {"Image", false}},
              "every info screen is a copy of it");
        if (c.startPanel && !c.startPanel->parent())
            error(c, "startPanel", "the panel needs a parent: the container of the screens");
        if (c.startPanel && !c.startPanel->getComponent<Image>())
            error(c, "startPanel",
                  c.startPanel->path() + " needs an image of its own, for the screens' background");
        // The outro has a flag of its own so that an outro screen leading to "quest" cannot hide
        // an introduction that does not get there. usesQuit is shared, since a "Quit" in either
        // list needs LastPanel.
        bool reachesQuest = false, usesQuit = false, outroReachesQuest = false;
        screenList(c, "introScreens", c.introScreens, "Start Quest Screen", reachesQuest, usesQuit);
        screenList(c, "outroScreens", c.outroScreens, "End Quest", outroReachesQuest, usesQuit);
        // screenList has already reported an empty list.
        if (!c.introScreens.empty() && !reachesQuest)
            error(c, "introScreens", "no screen leads to \"quest\": the introduction never starts the quest");
        if (usesQuit && !c.LastPanel)
            error(c, "LastPanel", "none set, but a screen leads to \"Quit\", which shows it");
    }

    void goalsStrip(const GoalsController& g)
    {
        if (g.goalsUIs.empty())
            warning(g, "goalsUIs", "an empty goals strip: no goal can be marked");
        // An entry's place in goalsUIs is the goal number that a GoalsActor's goalIndex refers to.
        for (int i = 0; i < g.goalsUIs.count(); ++i) {
            const GameObject* e = g.goalsUIs[i].get();
            if (!e || !e->getComponent<Image>())
                error(g, "goalsUIs[" + std::to_string(i) + "]",
                      e ? e->path() + " has no image, which marking the goal changes"
                        : "none set, but marking the goal uses it");
        }
    }

    void questManager(const QuestManager& m)
    {
        if (m.questsPrefs.empty())
            error(m, "questsPrefs", "an empty list: the quest starts from its first entry, and there is none");
        for (int i = 0; i < m.questsPrefs.count(); ++i)
            if (!m.questsPrefs[i])
                error(m, "questsPrefs[" + std::to_string(i) + "]", "none set, but a step is made from it");
    }

    void goalsWritten(const GoalsController& g)
    {
        // The list is the player's progress: it starts empty and only marking a goal fills it.
        if (cx_.fieldPositions.count({&g, "completeGoals"}))
            warning(g, "completeGoals",
                    "the list starts empty at every start (goals are marked by artefacts and restored from "
                    "saved progress); what the scene writes here is not used");
    }

    // --- the step templates ---

    void puzzleBoard(const ST_PuzzleDisplay& b)
    {
        if (!b.Tile)
            error(b, "Tile", "none set, but every tile of the board is made from it");
        else if (!b.Tile->getComponent<ST_PuzzleTile>())
            error(b, "Tile", "'" + b.Tile->name() + "' carries no ST_PuzzleTile on its root, which every tile needs");
    }

    // Whether an event of g's controls calls InputSend.SendInput.
    static bool sendsInput(const GameObject& g)
    {
        // Both parts must fit: the method's name and a target that is an InputSend. A listener
        // without a target fails the cast and does not count.
        auto calls = [](const Event& e) {
            for (const Event::Listener& l : e.persistentListeners())
                if (l.method == "SendInput" && dynamic_cast<const InputSend*>(l.target.get()))
                    return true;
            return false;
        };
        if (auto* b = g.getComponent<Button>(); b && calls(b->onClick))
            return true;
        if (auto* f = g.getComponent<InputField>(); f && calls(f->onSubmit))
            return true;
        return false;
    }

    void typedAnswer(const InputDataQuest& q)
    {
        bool sends = false;
        // The walk starts at the InputDataQuest's own object, and one sending control in its tree
        // is enough.
        eachObject(q.gameObject(), [&](const GameObject& g) { sends = sends || sendsInput(g); });
        if (!sends)
            error(q, "", "no Button (onClick) or InputField (onSubmit) below it calls InputSend.SendInput: "
                         "the typed answer can never be sent");
    }

    void sendButton(const GameObject& g)
    {
        // A send button drawn without its Button shows, but a tap on it does nothing.
        if (g.name() == "SendButton" && !g.getComponent<Button>())
            cx_.problem(g, "", "\"SendButton\" has no Button: it shows, but nothing can press it");
    }

    // The casts accept derived types, so a kind built on a question or an artefact gets the checks
    // of its base; other steps have only their sign checked.
    void step(const iQuest& s)
    {
        if (!s.recognitionImage)
            error(s, "recognitionImage", "none set, but the step's sign is made from it");
        if (auto* q = dynamic_cast<const iQuestTask*>(&s))
            question(*q);
        if (auto* a = dynamic_cast<const iQuestArtefact*>(&s))
            artefact(*a);
    }

    // The time limit and the two ways are checked for derived kinds too; the typeid test lets only
    // a plain iQuestTask go on to the card checks.
    void question(const iQuestTask& q)
    {
        timeLimit(q, "timer", q.timer, false);
        if (!q.rightWayQuest) {
            error(q, "rightWayQuest", "none set: a right answer has no step to lead to");
            wayErrors_.insert(&q);
        }
        if (!q.wrongWayQuest) {
            error(q, "wrongWayQuest", "none set: a wrong answer has no step to lead to");
            wayErrors_.insert(&q);
        }
        // Kinds built on the question step may answer without cards.
        if (typeid(q) != typeid(iQuestTask))
            return;
        const int n = q.AnswerList.count();
        // A typed answer, a picture choice or a puzzle below the step answers it instead of cards.
        const GameObject& step = q.gameObject();
        const bool answeredOtherwise = !step.getComponentsInChildren<InputDataQuest>(true).empty() ||
                                       !step.getComponentsInChildren<SelectPictureQuest>(true).empty() ||
                                       !step.getComponentsInChildren<PuzzleQuest>(true).empty();
        // Only a missing list is excused: cards that are present are checked even when something
        // else below the step answers it.
        if (n == 0 && answeredOtherwise)
            return;
        if (n == 0)
            error(q, "AnswerList", "no answer cards: the question cannot be answered");
        else if (n == 1)
            error(q, "AnswerList",
                  "a single card, the lead card, which can never be chosen (nor drawn by a time-out)");
        // With three cards, index 3 or -1 is an error, 0 a warning, and 1 or 2 passes. With a
        // single card, index 0 draws no second report, as the lone card is already an error.
        if (n > 0 && (q.rightAnswerIndex < 0 || q.rightAnswerIndex >= n))
            error(q, "rightAnswerIndex",
                  std::to_string(q.rightAnswerIndex) + " is outside the card list (0 to " +
                      std::to_string(n - 1) + "): making the cards fails");
        else if (n > 1 && q.rightAnswerIndex == 0)
            warning(q, "rightAnswerIndex",
                    "0 is the lead card, which can never be chosen: only a third wrong answer leads on");
        for (int i = 0; i < n; ++i) {
            const auto& card = q.AnswerList[i].basePref;
            const std::string at = "AnswerList[" + std::to_string(i) + "].basePref";
            if (!card)
                error(q, at, "none set, but the card is made from it");
            else if (!card->getComponent<AnswerItem>())
                error(q, at, "'" + card->name() + "' carries no AnswerItem, which fills the card");
        }
    }

    // Two fields give the cases: noArtefact makes a waypoint, an artefact without WayQuest is the
    // final one, and one with WayQuest is found on the way and may mark a goal. A GoalsActor has
    // an effect in the last case only, so the other two get a warning and no goal check.
    void artefact(const iQuestArtefact& a)
    {
        timeLimit(a, "timer", a.timer, false);
        if (a.noArtefact && !a.WayQuest) {
            error(a, "WayQuest", "none set, but a waypoint (noArtefact) must lead on");
            wayErrors_.insert(&a);
        }
        const GoalsActor* actor = a.getComponent<GoalsActor>();
        if (!actor)
            return;
        if (a.noArtefact || !a.WayQuest) {
            warning(*actor, "goalIndex",
                    std::string(a.noArtefact ? "a waypoint" : "the final artefact") + " reaches no goal");
            return;
        }
        // Only an index inside the strip enters marking_; with four goals that is 0 to 3.
        if (!goals_)
            error(*actor, "goalIndex", "no goals strip (GoalsController) in the scene to mark the goal on");
        else if (actor->goalIndex < 0 || actor->goalIndex >= goals_->goalsUIs.count())
            error(*actor, "goalIndex",
                  std::to_string(actor->goalIndex) + " is outside the goals strip (" +
                      std::to_string(goals_->goalsUIs.count()) + " goals): the step stops there");
        else
            marking_[actor->goalIndex].push_back(&a);
        // Tested apart from the index, so a step with both mistakes gets both messages.
        if (!a.getComponent<AudioSource>())
            error(*actor, "sound",
                  "no audio source beside the GoalsActor to play the goal's sound: the step stops there");
    }

    // --- the graph of steps ---

    void graph()
    {
        // Two searches use the same ways: forwards from the steps the scene refers to gives
        // reached, backwards from the final artefacts gives canFinish. Take A leading to B and C,
        // B final, and C and D leading to each other: starting at A, all four are reached, but
        // canFinish is B and A, so C and D are reported as having no route to the end.
        WayCollector ways(cx_.engine.registry(), stepRoots_);
        std::map<const GameObject*, std::vector<const GameObject*>> next;
        // Keys are step roots, as are the entries visit records, so a found step can be looked up
        // here directly.
        for (const iQuest* s : steps_)
            next[&s->gameObject()] = ways.collect(s->gameObject());
        std::vector<const GameObject*> starts;
        for (const GameObject* r : sceneRoots_)
            for (const GameObject* g : ways.collect(*r, true))
                if (std::find(starts.begin(), starts.end(), g) == starts.end())
                    starts.push_back(g);

        // Starting steps count as reached from the outset. A step is queued only when insert says
        // it is new, so loops in the quest cannot keep the search going.
        std::set<const GameObject*> reached(starts.begin(), starts.end());
        std::deque<const GameObject*> todo(starts.begin(), starts.end());
        while (!todo.empty()) {
            const GameObject* g = todo.front();
            todo.pop_front();
            for (const GameObject* n : next[g])
                if (reached.insert(n).second)
                    todo.push_back(n);
        }

        // Steps from which some route reaches a final artefact: backwards from the finals.
        std::map<const GameObject*, std::vector<const GameObject*>> before;
        // Each way is turned round, so before[g] lists the steps that lead to g.
        for (auto& [from, tos] : next)
            for (const GameObject* to : tos)
                before[to].push_back(from);
        std::set<const GameObject*> canFinish;
        for (const iQuest* s : steps_)
            if (isFinalArtefact(*s) && canFinish.insert(&s->gameObject()).second)
                todo.push_back(&s->gameObject());
        while (!todo.empty()) {
            const GameObject* g = todo.front();
            todo.pop_front();
            for (const GameObject* p : before[g])
                if (canFinish.insert(p).second)
                    todo.push_back(p);
        }
        // canFinish also holds the ordinary steps that lead to an end, so the type is tested again
        // here.
        const bool finalReached = std::any_of(canFinish.begin(), canFinish.end(), [&](const GameObject* g) {
            return reached.count(g) && isFinalArtefact(*g->getComponent<iQuest>());
        });

        for (const iQuest* s : steps_) {
            const GameObject* g = &s->gameObject();
            if (!reached.count(g)) {
                // With no starting step at all nothing is reached, and the same warning on every
                // step would say nothing about the step itself.
                if (!starts.empty())
                    warning(*s, "", "no path from the first step reaches this step");
                continue;
            }
            if (next[g].empty() && !isFinalArtefact(*s)) {
                if (!wayErrors_.count(s))
                    error(*s, "",
                          "no way onward (no template reference to a step) and not the final artefact: the "
                          "quest stops here");
                continue;
            }
            // Reported step by step only when some final artefact is reached; when none is, the
            // single error on the first step below covers it.
            if (finalReached && !canFinish.count(g) && !wayErrors_.count(s))
                error(*s, "", "no route from this step reaches the final artefact");
        }
        if (!finalReached && !starts.empty())
            if (const iQuest* first = starts.front()->getComponent<iQuest>())
                error(*first, "",
                      "no route from the first step reaches a final artefact (an iQuestArtefact without "
                      "WayQuest): "
                      "the quest can never be finished");

        if (!goals_)
            return;
        for (int i = 0; i < goals_->goalsUIs.count(); ++i) {
            auto it = marking_.find(i);
            // A goal marked only by steps off the route counts as unmarked, since no way leads the
            // player to them.
            const bool marked = it != marking_.end() &&
                                std::any_of(it->second.begin(), it->second.end(),
                                            [&](const iQuest* s) { return reached.count(&s->gameObject()); });
            if (!marked)
                warning(*goals_, "goalsUIs[" + std::to_string(i) + "]",
                        "no artefact on the quest's route marks goal " + std::to_string(i));
        }
    }

    QuestCheckContext& cx_;
    std::vector<const GameObject*> sceneRoots_;
    std::vector<const GameObject*> templates_;
    std::vector<const iQuest*> steps_;
    std::set<const GameObject*> stepRoots_;
    bool hasQuestion_ = false;
    const GoalsController* goals_ = nullptr;
    // Goal index to the artefacts that mark it. Several may share a goal; one reached artefact is
    // enough.
    std::map<int, std::vector<const iQuest*>> marking_;
    // Steps already reported for a missing way: not reported again as dead ends.
    std::set<const iQuest*> wayErrors_;
};

} // namespace

// Findings go out through the context alone. Templates must be loaded beforehand, since the
// constructor passes over those that are not.
void checkQuestContent(QuestCheckContext& cx)
{
    Checker(cx).run();
}

} // namespace Zandor
