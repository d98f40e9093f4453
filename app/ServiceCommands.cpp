/*
 * Lets a script check what the app has sent to the outside (sounds, links, shared files), look at
 * the state of the mixer and of particle systems, and change the phone's network and orientation.
 * The checks on past events read a growing record and keep a position in it per kind of event,
 * stored as a service of the engine. A match moves that position on, while a failure leaves it
 * where it was and lists what was found instead. A malformed line or a run without the needed
 * record throws a ScriptError, whereas an unmet check throws ExpectationFailed, and the runner
 * tells the two apart.
 */
#include "app/ServiceCommands.h"

#include "app/ScriptCommands.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AvRecorder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/media/ParticleSystem.h"
#include "platform/services/Application.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/ShareSheet.h"

#include <utility>

namespace zq::app {

namespace {

// Gives "a", "b" with the quotes included, and an empty string for an empty list; the callers
// choose another wording for that case.
std::string listed(const std::vector<std::string>& names)
{
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : ", ") + inQuotes(n);
    return s;
}

// Where the next `expect sound` and `expect opened` start looking: just past what the last one
// matched, so that each expectation is about what happened since.
struct ExpectCursors
{
    // An index into the recorder's whole event list, entries that are not sounds included.
    size_t sound = 0;
    size_t opened = 0;
    // The same for `expect shared`, counted in shares and not in files.
    size_t shared = 0;
};

// Creates the positions on first use, all at zero. Because they belong to the engine they last
// from one script line to the next, and another engine starts with its own.
ExpectCursors& cursors(Engine& e)
{
    if (auto* c = e.findService<ExpectCursors>())
        return *c;
    return e.installService(std::make_shared<ExpectCursors>());
}

// Confirms a change of the phone's state in the transcript, only in a verbose run.
void say(RunnerContext& cx, const std::string& text)
{
    if (cx.verbose())
        cx.print("app", text);
}

// Finds the first matching sound at or after the saved position and moves the position just past
// it. If A, B and C were played, expecting B sets the position to 2; expecting C then succeeds,
// but expecting A fails because it came earlier. Sounds skipped on the way to a match cannot be
// matched later, so a script must name sounds in the order they play.
void expectSound(RunnerContext& cx, const ScriptLine& l)
{
    requireArgs(l, 1, 1, "expect sound \"CLIP\"");
    const std::string& want = arg(l, 0);
    // A reference, so that the assignment on a match updates the stored position.
    size_t& from = cursors(cx.engine()).sound;
    const auto* rec = cx.engine().findService<AvRecorder>();
    std::vector<std::string> played;
    // Without a recorder the list stays empty and the check fails with "no sound was", not with a
    // script error.
    if (rec) {
        const auto& events = rec->events();
        for (size_t i = from; i < events.size(); ++i) {
            if (!events[i].isSound())
                continue;
            if (events[i].name == want) {
                from = i + 1;
                return;
            }
            // Collected only for the message: the names heard since the last match.
            played.push_back(events[i].name);
        }
    }
    throw expectationFailed(l, "the sound " + inQuotes(want) + " has not been played" +
                                   (played.empty() ? std::string(" (no sound was)") : " (played: " + listed(played) + ")"));
}

void expectParticles(RunnerContext& cx, const ScriptLine& l)
{
    const std::string usage = "expect particles PATH playing|stopped";
    requireArgs(l, 2, 2, usage);
    const std::string& want = arg(l, 1);
    // Checked before the object is looked up, so a mistyped state is reported as wrong usage even
    // when the path is wrong too.
    if (want != "playing" && want != "stopped")
        throw scriptError(l, "usage: " + usage);
    GameObject& g = cx.object(l, arg(l, 0));
    auto* ps = g.getComponent<ParticleSystem>();
    // An object without the component is a mistake in the script, hence a ScriptError and not a
    // failed expectation.
    if (!ps)
        throw scriptError(l, arg(l, 0) + " has no particle system");
    bool playing = ps->isPlaying();
    // Compares two truth values: wanting "stopped" makes the right side false, so the check fails
    // exactly when the system is playing.
    if (playing != (want == "playing"))
        throw expectationFailed(l, "the particles of " + arg(l, 0) + " are " + (playing ? "playing" : "stopped"));
}

void expectOpened(RunnerContext& cx, const ScriptLine& l)
{
    requireArgs(l, 1, 1, "expect opened \"LINK\"");
    const std::string& want = arg(l, 0);
    auto* app = cx.engine().findService<Application>();
    // Links can be checked only when the application's opener is the recording one. The cast gives
    // null for another kind of opener, and a missing Application gives null as well, so both end
    // in the same error.
    auto* rec = app ? dynamic_cast<RecordingLinkOpener*>(&app->linkOpener()) : nullptr;
    if (!rec)
        throw scriptError(l, "this run opens links with the system; there is no record of them");
    size_t& from = cursors(cx.engine()).opened;
    std::vector<std::string> links = rec->links();
    std::vector<std::string> others;
    for (size_t i = from; i < links.size(); ++i) {
        // The whole text must be equal; a link that differs in a trailing slash counts as another
        // link and appears in the message.
        if (links[i] == want) {
            from = i + 1;
            return;
        }
        others.push_back(links[i]);
    }
    throw expectationFailed(l, "the link " + inQuotes(want) + " has not been opened" +
                                   (others.empty() ? std::string(" (no link was)") : " (opened: " + listed(others) + ")"));
}

// Works like expectOpened, on the record of the share sheet. A share may carry several files, and
// one of them must have the name while the share has the subject.
void expectShared(RunnerContext& cx, const ScriptLine& l)
{
    requireArgs(l, 2, 2, "expect shared NAME \"SUBJECT\"");
    const std::string& name = arg(l, 0);
    const std::string& subject = arg(l, 1);
    auto* rec = dynamic_cast<RecordingShareSheet*>(&ShareSheet::of(cx.engine()));
    if (!rec)
        throw scriptError(l, "this run shares with the system; there is no record of it");
    size_t& from = cursors(cx.engine()).shared;
    const auto& shared = rec->shared();
    std::vector<std::string> others;
    for (size_t i = from; i < shared.size(); ++i) {
        // Only the last part of the path is compared, so a script need not know the folder the app
        // wrote to. A match moves past the whole share, its other files included.
        for (const auto& f : shared[i].files)
            if (f.filename().string() == name && shared[i].subject == subject) {
                from = i + 1;
                return;
            }
        // Reached only when no file of this share matched, so the message lists each of its files
        // with the subject.
        for (const auto& f : shared[i].files)
            others.push_back(f.filename().string() + " / " + shared[i].subject);
    }
    throw expectationFailed(l, "nothing named " + inQuotes(name) + " was shared with the subject " + inQuotes(subject) +
                                   (others.empty() ? std::string(" (nothing was)") : " (shared: " + listed(others) + ")"));
}

void setNetwork(RunnerContext& cx, const ScriptLine& l)
{
    const std::string usage = "network none|carrier|wifi";
    requireArgs(l, 1, 1, usage);
    // Unlike the expect commands here, which can still look at the records after the app has quit,
    // this one changes the phone and needs a running app.
    requireRunning(cx, l);
    static const std::pair<const char*, NetworkReachability> kinds[] = {
        {"none", NetworkReachability::NotReachable},
        {"carrier", NetworkReachability::ViaCarrier},
        {"wifi", NetworkReachability::ViaLocalArea},
    };
    // A word that is not in the table falls out of the loop to the usage error, so a new kind
    // needs a table row and a change to the usage texts.
    for (const auto& [name, r] : kinds)
        if (arg(l, 0) == name) {
            Application::of(cx.engine()).setInternetReachability(r);
            say(cx, std::string("network ") + name);
            return;
        }
    throw scriptError(l, "usage: " + usage);
}

void setOrientation(RunnerContext& cx, const ScriptLine& l)
{
    const std::string usage =
        "orientation portrait|portrait-upside-down|landscape-left|landscape-right|face-up|face-down";
    requireArgs(l, 1, 1, usage);
    requireRunning(cx, l);
    static const std::pair<const char*, DeviceOrientation> kinds[] = {
        {"portrait", DeviceOrientation::Portrait},
        {"portrait-upside-down", DeviceOrientation::PortraitUpsideDown},
        {"landscape-left", DeviceOrientation::LandscapeLeft},
        {"landscape-right", DeviceOrientation::LandscapeRight},
        {"face-up", DeviceOrientation::FaceUp},
        {"face-down", DeviceOrientation::FaceDown},
    };
    for (const auto& [name, d] : kinds)
        if (arg(l, 0) == name) {
            Application& app = Application::of(cx.engine());
            app.setDeviceOrientation(d);
            // Read after the device has been turned, so the line shows both how the phone is held
            // and what the screen made of it; the two can differ.
            say(cx, std::string("the device is held ") + name + "; the screen shows " +
                                  orientationName(app.currentOrientation()));
            return;
        }
    throw scriptError(l, "usage: " + usage);
}

} // namespace

void addServiceCommands(ScriptCommands& c)
{
    // The names are two words, so the runner sets commandWords to 2 and arg(l, 0) in the handlers
    // is the third word of the line.
    c.add("expect sound", {"expect sound \"CLIP\"",
                           "the clip has been played (or played as a one-shot) since the last expect sound",
                           expectSound});
    // Looks at the mixer as it is now and keeps no position, so repeating the line gives the same
    // answer until the mixer changes. When the check fails during a transition, the message also
    // names the snapshot being approached, which tells a script that it merely has to wait longer.
    c.add("expect snapshot",
          {"expect snapshot \"NAME\"",
           "the audio mixer has reached that snapshot (a transition still running counts as "
           "the snapshot it leaves; \"\" is the mixer's own default)",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 1, 1, "expect snapshot \"NAME\"");
               const AudioMixer& mixer = AudioMixer::of(cx.engine());
               if (mixer.currentSnapshot() != arg(l, 0))
                   throw expectationFailed(l, "the mixer is at " + inQuotes(mixer.currentSnapshot()) +
                                                  (mixer.inTransition()
                                                       ? ", going to " + inQuotes(mixer.targetSnapshot())
                                                       : std::string()) +
                                                  ", expected " + inQuotes(arg(l, 0)));
           }});
    c.add("expect particles", {"expect particles PATH playing|stopped",
                               "checks whether the object's particle system plays", expectParticles});
    c.add("expect opened", {"expect opened \"LINK\"",
                            "the app has asked to open exactly that link since the last expect opened",
                            expectOpened});
    c.add("expect shared", {"expect shared NAME \"SUBJECT\"",
                            "the app has handed the file NAME to the share sheet with that subject since the "
                            "last expect shared",
                            expectShared});
    c.add("network", {"network none|carrier|wifi", "the phone loses its network, or reaches it by carrier or wifi",
                      setNetwork});
    c.add("orientation",
          {"orientation portrait|portrait-upside-down|landscape-left|landscape-right|face-up|face-down",
           "the player turns the phone; an app on automatic rotation follows", setOrientation});
}

} // namespace zq::app
