/*
 * Drives a quest step through tracking reports and checks what they do to its found and lost
 * hooks, to the presentation components below it and to the countdown label. The fixture registers
 * a counting step and self-noting components, and play() turns a template into the current
 * instance and runs one frame so that its start hook is done. A test then either injects a pair of
 * statuses with report() or shows and hides a sign at the scripted recogniser and steps frames.
 * Both routes end in the same counters, where creation has already left lost at 1.
 */
#include "quest/iQuest.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Registry.h"
#include "platform/media/Renderer.h"
#include "platform/ui/Canvas.h"
#include "quest/GameflowController.h"
#include "quest/LoadIT.h"
#include "tests/helpers/QuestFixture.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;
using Zandor::iQuest;

namespace {

// A plain step that counts its kind's hooks and lets a test hand it a report directly.
class ProbeQuest : public iQuest
{
public:
    int found = 0;
    int lost = 0;
    void TrackFound() override { ++found; }
    void TrackLost() override { ++lost; }
    // Writes the pair straight into the status fields and calls the handler, so any combination
    // can be tried without a recogniser. No frame has to run: the counters hold the outcome as
    // soon as this returns.
    void report(TrackingStatus previous, TrackingStatus next)
    {
        m_PreviousStatus = previous;
        m_NewStatus = next;
        HandleTrackableStatusChanged();
    }
};

// Presentation components that note when they are switched on.
template <class Base> class Noting : public Base
{
public:
    void onEnable() override
    {
        // The base class does its own enabling first; the note comes after it and reads as object
        // and type, for example "Model.Renderer".
        Base::onEnable();
        if (HookTrace* t = HookTrace::current())
            t->note(this->gameObject().name(), typeNameOf<Base>());
    }
};

class StepTracking : public QuestFixture
{
protected:
    StepTracking()
    {
        // The registered name is the one probeStep() passes to makeStep(), so the two strings have
        // to stay equal.
        world.use<ProbeQuest, iQuest>("ProbeQuest");
        world.use<Noting<Renderer>, Renderer>("NotingRenderer");
        world.use<Noting<Collider>, Collider>("NotingCollider");
        world.use<Noting<Canvas>, Canvas>("NotingCanvas");
        world.use<Noting<AudioSource>, AudioSource>("NotingAudioSource");
        begin();
    }

    GameObject& probeStep(const std::string& name, const std::string& sign)
    {
        return makeStep(name, sign, "ProbeQuest");
    }

    // Creates the step as the current one and runs its start hook.
    ProbeQuest& play(GameObject& step)
    {
        loadIT->CreateTrack(&questOf(step));
        // The parameter hides the fixture's step(), so the frame can only be run through this->.
        this->step();
        // The template is not what runs: counters and fields have to be read from the current
        // instance. The cast to a reference throws std::bad_cast if that instance is not a
        // ProbeQuest.
        return dynamic_cast<ProbeQuest&>(questOf(*currentInstance()));
    }
};

// The expected outcome of one report: Found and Lost mean exactly one call of that hook and none
// of the other, None means no call at all.
enum class Effect
{
    None,
    Found,
    Lost
};

// One row of the decision table. The new status stands before the previous one, the reverse of the
// parameters of report(), so {T3, P0} is Tracked arriving after NoPose.
struct ReportCase
{
    TrackingStatus next;
    TrackingStatus previous;
    Effect panelHidden;
    Effect panelShown;
};

constexpr auto P0 = TrackingStatus::NoPose, L1 = TrackingStatus::Limited, D2 = TrackingStatus::Detected,
               T3 = TrackingStatus::Tracked, E4 = TrackingStatus::ExtendedTracked;

// Holds 23 of the 25 possible pairs; Limited after Limited and Detected after Detected are not
// listed. Each row is tried with the panel hidden and shown, which makes 46 reports.
const ReportCase kReportCases[] = {
    // no pose: always lost, the start panel does not matter
    {P0, P0, Effect::Lost, Effect::Lost},
    {P0, L1, Effect::Lost, Effect::Lost},
    {P0, D2, Effect::Lost, Effect::Lost},
    {P0, T3, Effect::Lost, Effect::Lost},
    {P0, E4, Effect::Lost, Effect::Lost},
    // limited and detected: never anything
    {L1, P0, Effect::None, Effect::None},
    {L1, D2, Effect::None, Effect::None},
    {L1, T3, Effect::None, Effect::None},
    {L1, E4, Effect::None, Effect::None},
    {D2, P0, Effect::None, Effect::None},
    {D2, L1, Effect::None, Effect::None},
    {D2, T3, Effect::None, Effect::None},
    {D2, E4, Effect::None, Effect::None},
    // tracked: found only out of no pose, and only while the start panel is not shown
    {T3, P0, Effect::Found, Effect::None},
    {T3, L1, Effect::None, Effect::None},
    {T3, D2, Effect::None, Effect::None},
    {T3, T3, Effect::None, Effect::None},
    {T3, E4, Effect::None, Effect::None},
    // extended tracked: found out of no pose, kept after tracked, lost after anything else
    {E4, P0, Effect::Found, Effect::None},
    {E4, T3, Effect::None, Effect::None},
    {E4, L1, Effect::Lost, Effect::Lost},
    {E4, D2, Effect::Lost, Effect::Lost},
    {E4, E4, Effect::Lost, Effect::Lost},
};

} // namespace

TEST_F(StepTracking, StatusReportsFollowTheDecisionTable)
{
    ProbeQuest& q = play(probeStep("Step", "sign"));
    for (const ReportCase& c : kReportCases)
        for (bool panelShown : {false, true}) {
            SCOPED_TRACE(std::string(trackingStatusName(c.next)) + " after " +
                         trackingStatusName(c.previous) + (panelShown ? ", panel shown" : ", panel hidden"));
            startPanel->setActive(panelShown);
            // One step serves the whole table, and its creation has already counted a lost, so the
            // counters must return to zero before each report.
            q.found = q.lost = 0;
            // Cleared each time so that the check at the end proves that every report sets it,
            // including those with no effect.
            q.m_CallbackReceivedOnce = false;
            q.report(c.previous, c.next);
            Effect want = panelShown ? c.panelShown : c.panelHidden;
            EXPECT_EQ(q.found, want == Effect::Found ? 1 : 0);
            EXPECT_EQ(q.lost, want == Effect::Lost ? 1 : 0);
            EXPECT_TRUE(q.m_CallbackReceivedOnce);
        }
}

TEST_F(StepTracking, AFoundDroppedWhileThePanelIsShownIsNotRemembered)
{
    ProbeQuest& q = play(probeStep("Step", "sign"));
    EXPECT_EQ(q.lost, 1) << "every step starts switched off";
    EXPECT_EQ(q.mTrackable.get(), targets().back());

    startPanel->setActive(true);
    ar.recogniser.showSign("sign");
    step();
    EXPECT_EQ(q.found, 0);
    // The status is recorded even though the hook was held back. That is why closing the panel
    // brings no late found: the change out of NoPose has already been used up.
    EXPECT_EQ(q.m_NewStatus, TrackingStatus::Tracked);

    startPanel->setActive(false);
    step(5);
    EXPECT_EQ(q.found, 0) << "the sign stays in view, but nothing reports it again";

    // Losing the sign restores NoPose, which makes the next sighting count as found. It also adds
    // the second lost, after the one from creation.
    ar.recogniser.hideSign("sign");
    step();
    ar.recogniser.showSign("sign");
    step();
    EXPECT_EQ(q.found, 1);
    EXPECT_EQ(q.lost, 2);
}

TEST_F(StepTracking, FoundAndLostSwitchThePresentationOfTheWholeSubtree)
{
    GameObject& tmpl = probeStep("Step", "sign");
    auto child = [&](GameObject& parent, const std::string& name, bool active) -> GameObject& {
        auto g = std::make_unique<GameObject>(name);
        g->setActive(active);
        return parent.adoptChild(std::move(g));
    };
    // Added in the reverse of the switching order, so that the order seen is the code's, not the tree's.
    GameObject& sound = child(tmpl, "Sound", true);
    sound.addComponent<Noting<AudioSource>>().setPlayOnAwake(false);
    sound.addComponent<Noting<Canvas>>();
    GameObject& model = child(tmpl, "Model", true);
    model.addComponent<Noting<Collider>>();
    model.addComponent<Noting<Renderer>>();
    // The components below Hidden are of the plain types, so they leave no notes in the trace, yet
    // their enabled flags are still collected below.
    GameObject& hidden = child(tmpl, "Hidden", false);
    hidden.addComponent<Renderer>();
    hidden.addComponent<AudioSource>();
    child(hidden, "Deeper", true).addComponent<Collider>();

    ProbeQuest& q = play(tmpl);
    GameObject& inst = q.gameObject();
    // Collects the enabled flags kind by kind; passing true also reaches components under inactive
    // children. The seven flags are two renderers, two colliders, one canvas and two audio
    // sources.
    auto presentation = [&] {
        std::vector<bool> on;
        for (auto* c : inst.getComponentsInChildren<Renderer>(true))
            on.push_back(c->enabled());
        for (auto* c : inst.getComponentsInChildren<Collider>(true))
            on.push_back(c->enabled());
        for (auto* c : inst.getComponentsInChildren<Canvas>(true))
            on.push_back(c->enabled());
        for (auto* c : inst.getComponentsInChildren<AudioSource>(true))
            on.push_back(c->enabled());
        return on;
    };
    EXPECT_EQ(presentation(), std::vector<bool>(7, false));
    EXPECT_EQ(q.lost, 1);

    // Notes written while the step was created lie before this mark and stay out of the
    // comparison.
    size_t mark = world.trace().size();
    ar.recogniser.showSign("sign");
    step();
    EXPECT_EQ(presentation(), std::vector<bool>(7, true));
    EXPECT_EQ(q.found, 1);
    EXPECT_FALSE(inst.findChild("Hidden")->activeSelf()) << "hidden children stay hidden";
    EXPECT_EQ(world.trace().textsFrom(mark), (std::vector<std::string>{"Model.Renderer", "Model.Collider",
                                                                       "Sound.Canvas", "Sound.AudioSource"}));

    ar.recogniser.hideSign("sign");
    step();
    EXPECT_EQ(presentation(), std::vector<bool>(7, false));
    EXPECT_EQ(q.lost, 2);
    EXPECT_EQ(q.found, 1);
}

TEST_F(StepTracking, StartHookSetsTheInstructionAndTheStartPanel)
{
    ProbeQuest& q = play(probeStep("Step", "sign"));
    // The test sets neither the text nor the panel reference, so both must come from the start
    // hook that play() has run.
    EXPECT_EQ(q.findTxt,
              "Найдите такой символ,\nпрежде, чем закрыть окно.\n\nОпустите устройство камерой вниз "
              "перед сканированием.\n\nТелефон можно перевести \nв режим сна.");
    EXPECT_EQ(q.startQpanel.get(), startPanel);
    EXPECT_FALSE(startPanel->activeSelf()) << "the plain step does not show the start panel";
}

TEST_F(StepTracking, F2SimulatesAFoundOnAPlainStep)
{
    GameObject& tmpl = probeStep("Step", "sign");
    tmpl.addComponent<Renderer>();
    ProbeQuest& q = play(tmpl);
    // No sign is shown in this test, so the found can only come from the key.
    engine().pressKey(Key::F2);
    step();
    EXPECT_EQ(q.found, 1);
    EXPECT_TRUE(q.getComponent<Renderer>()->enabled());
}

TEST_F(StepTracking, DestroyingAStepClearsTheCountdownLabel)
{
    ProbeQuest& first = play(probeStep("First", "one"));
    // The Ref can still be asked about the target after it is gone, whereas the plain reference
    // "first" must not be used after the step() below.
    Ref<ImageTargetBehaviour> firstTarget = first.mTrackable;
    questTimer->setText("4:59");
    EXPECT_EQ(firstTarget->handlerCount(), 1u);

    loadIT->CreateTrack(&questOf(makeStep("Second", "two")));
    EXPECT_EQ(questTimer->text(), "4:59") << "the old step goes at the end of the frame";
    step();
    EXPECT_EQ(questTimer->text(), "");
    EXPECT_TRUE(firstTarget.destroyed());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(failures().empty()) << failures().front();
}
