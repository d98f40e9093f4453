/*
 * Registers the script commands that hold signs up to a scripted camera view and check what the
 * camera and the tracker report. Each handler checks its argument count, then finds the session or
 * the scripted recogniser as an engine service and throws a script error when the run lacks it.
 * The commands that change the view set the recogniser first and then run one frame, so the next
 * script line sees the result. The expectations read state, run no frame and throw
 * expectationFailed on a mismatch.
 */
#include "app/ArCommands.h"

#include <algorithm>

#include "app/ScriptCommands.h"
#include "platform/ar/ArSession.h"
#include "platform/ar/CameraDevice.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/scene/Engine.h"

namespace zq::app {

namespace {

ArSession& session(RunnerContext& cx, const ScriptLine& l)
{
    if (auto* s = cx.engine().findService<ArSession>())
        return *s;
    throw scriptError(l, "this run has no camera (the AR layer is not installed)");
}

// Finds the service that show, hide and status act on. The reference belongs to the engine, so
// handlers fetch it anew for each line and do not keep it.
ScriptedRecogniser& recogniser(RunnerContext& cx, const ScriptLine& l)
{
    if (auto* r = cx.engine().findService<ScriptedRecogniser>())
        return *r;
    // A session without a scripted recogniser means that another backend feeds the camera, so the
    // error names that backend. words.at(0) is the command itself, which makes the message start
    // with, say, "show is refused".
    if (auto* s = cx.engine().findService<ArSession>())
        throw scriptError(l, l.words.at(0) + " is refused: the camera watches " +
                                 s->camera().backend().describe() +
                                 " (--camera), so the signs it sees come from there");
    throw scriptError(l, "this run has no scripted camera view to put signs in");
}

// Only a sign that the game is looking for can be held up: a typo in a script must not pass as a
// sign that the game simply ignores.
ImageTargetBehaviour& activeTarget(RunnerContext& cx, const ScriptLine& l, const std::string& name)
{
    const ObjectTracker& tracker = session(cx, l).objectTracker();
    if (ImageTargetBehaviour* t = tracker.findActiveTarget(name))
        return *t;
    // Say which ones the game looks for now: a script that is a step behind (a wrong answer
    // keeps the quest where it was) shows that at once.
    std::vector<std::string> looked;
    // Inactive data sets are skipped, and a name shared by several targets is listed once, at the
    // place where it was first met.
    for (DataSet* ds : tracker.dataSets())
        if (ds->isActive())
            for (ImageTargetBehaviour* t : ds->trackables())
                if (std::find(looked.begin(), looked.end(), t->targetName()) == looked.end())
                    looked.push_back(t->targetName());
    // No names give "no sign", one gives "the sign a" and two give "the signs a, b". The loop
    // below adds nothing when the list is empty.
    std::string now = looked.empty() ? "no sign" : looked.size() == 1 ? "the sign " : "the signs ";
    for (std::size_t i = 0; i < looked.size(); ++i)
        now += (i ? ", " : "") + looked[i];
    throw scriptError(l, "no image target named \"" + name + "\" is being tracked: the game looks for " + now +
                             " now (`look` shows the step the quest is at)");
}

void say(RunnerContext& cx, const std::string& text)
{
    if (cx.verbose())
        cx.print("ar", text);
}

void addSigns(ScriptCommands& c)
{
    // Like input, each runs the next frame, whose tracker phase sees the change.
    c.add("show", {"show SIGN", "holds the sign of that image target in front of the camera",
                   [](RunnerContext& cx, const ScriptLine& l) {
                       requireArgs(l, 1, 1, "show SIGN");
                       // The recogniser is fetched before the name is checked, so a run without a
                       // scripted view gets that error whatever sign the line names.
                       ScriptedRecogniser& r = recogniser(cx, l);
                       activeTarget(cx, l, arg(l, 0));
                       r.showSign(arg(l, 0));
                       say(cx, "sign " + arg(l, 0) + " in view");
                       cx.runFrames(1);
                   }});
    c.add("hide",
          {"hide SIGN", "takes the sign away from the camera", [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 1, 1, "hide SIGN");
               // Unlike show, this does not ask for an active target: a sign can still be taken
               // away after the game has stopped looking for it.
               recogniser(cx, l).hideSign(arg(l, 0));
               say(cx, "sign " + arg(l, 0) + " out of view");
               cx.runFrames(1);
           }});
    c.add("status",
          {"status SIGN N",
           "the camera reports status N (0 no pose .. 4 extended tracked) for that sign until it is "
           "next shown or hidden",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 2, 2, "status SIGN N");
               // The result is dropped because the call is made for its error: a run without a
               // scripted recogniser is refused before the sign's name is judged.
               recogniser(cx, l);
               activeTarget(cx, l, arg(l, 0));
               TrackingStatus s;
               const std::string& n = arg(l, 1);
               // The length test refuses "10" and "-1". For a single character the distance from
               // '0' is the digit's value, so "3" gives 3, while a letter gives a number outside
               // 0..9. s is read only after the conversion has succeeded.
               if (n.size() != 1 || !trackingStatusFromInt(n[0] - '0', s))
                   throw scriptError(l, "'" + n + "' is not a tracking status (0..4)");
               recogniser(cx, l).injectStatus(arg(l, 0), s);
               say(cx, "sign " + arg(l, 0) + " reported as " + trackingStatusName(s));
               cx.runFrames(1);
           }});
}

void addExpectations(ScriptCommands& c)
{
    c.add("expect camera", {"expect camera running|stopped", "checks whether the camera runs",
                            [](RunnerContext& cx, const ScriptLine& l) {
                                requireArgs(l, 1, 1, "expect camera running|stopped");
                                const std::string& want = arg(l, 0);
                                if (want != "running" && want != "stopped")
                                    throw scriptError(l, "usage: expect camera running|stopped");
                                bool running = session(cx, l).camera().isRunning();
                                // Both sides are booleans: with "stopped" wanted and the camera
                                // running this compares true with false and fails the line.
                                if (running != (want == "running"))
                                    throw expectationFailed(l, std::string("the camera is ") +
                                                                   (running ? "running" : "stopped"));
                            }});
    c.add(
        "expect torch",
        {"expect torch on|off", "checks whether the torch is on", [](RunnerContext& cx, const ScriptLine& l) {
             requireArgs(l, 1, 1, "expect torch on|off");
             const std::string& want = arg(l, 0);
             if (want != "on" && want != "off")
                 throw scriptError(l, "usage: expect torch on|off");
             // The word was checked above, so "off" is the one other value here and needs no test
             // of its own.
             bool on = session(cx, l).camera().torchOn();
             if (on != (want == "on"))
                 throw expectationFailed(l, std::string("the torch is ") + (on ? "on" : "off"));
         }});
    c.add("expect tracked",
          {"expect tracked SIGN",
           "checks that the image target of that sign is tracked (or extended tracked)",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 1, 1, "expect tracked SIGN");
               auto* t = session(cx, l).objectTracker().findActiveTarget(arg(l, 0));
               // A target that is not active is a failed expectation here, while show and status
               // treat the same case as a script error.
               if (!t)
                   throw expectationFailed(l, "no image target named \"" + arg(l, 0) + "\" is being tracked");
               TrackingStatus s = t->status();
               if (s != TrackingStatus::Tracked && s != TrackingStatus::ExtendedTracked)
                   throw expectationFailed(l, "sign " + arg(l, 0) + " is " + trackingStatusName(s));
           }});
}

} // namespace

void addArCommands(ScriptCommands& c)
{
    addSigns(c);
    addExpectations(c);
}

} // namespace zq::app
