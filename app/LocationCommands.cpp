/*
 * Lets a play script act as the phone around the game: it answers permission dialogs, moves the
 * location service and replies to web requests. The handlers check their words first or on the way
 * and end in a script error when the form is not one they know. Location and web commands reach
 * through the engine's service to its backend and need the scripted kind there. What they set
 * stays in those services, and the request cursor is kept on the engine, so one command's effect
 * lasts into the commands after it.
 */
#include "app/LocationCommands.h"

#include "app/ScriptCommands.h"
#include "platform/core/ContentFile.h"
#include "platform/scene/Engine.h"
#include "platform/core/FloatText.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/services/HttpClient.h"
#include "platform/services/LocationService.h"
#include "platform/services/Permissions.h"
#include "platform/services/ScriptedHttpBackend.h"

#include <charconv>
#include <cmath>

namespace zq::app {

namespace {

// The words after the command's own name: "http answer 200" has three words, two of them the name,
// so this gives 1.
size_t argCount(const ScriptLine& l) { return l.words.size() - l.commandWords; }

void say(RunnerContext& cx, const std::string& text)
{
    if (cx.verbose())
        cx.print("phone", text);
}

// Any word but the two short forms is taken as the permission's full name and is not checked here.
std::string permissionName(const std::string& w)
{
    if (w == "fine")
        return Permissions::kFineLocation;
    if (w == "coarse")
        return Permissions::kCoarseLocation;
    return w;
}

void permission(RunnerContext& cx, const ScriptLine& l)
{
    const std::string usage = "permission grant|refuse|ignore fine|coarse|NAME";
    requireArgs(l, 2, 2, usage);
    Permissions& p = Permissions::of(cx.engine());
    const std::string name = permissionName(arg(l, 1));
    // Two calls, because the answer covers dialogs still to come while grant or revoke changes
    // what holds now.
    if (arg(l, 0) == "grant") {
        p.setAnswer(name, Permissions::Answer::Grant);
        p.grant(name);
    } else if (arg(l, 0) == "refuse") {
        p.setAnswer(name, Permissions::Answer::Refuse);
        p.revoke(name);
    } else if (arg(l, 0) == "ignore") {
        // Only later dialogs are affected; a permission already granted or refused stays as it
        // was.
        p.setAnswer(name, Permissions::Answer::Ignore);
    } else {
        throw scriptError(l, "usage: " + usage);
    }
}

// The cast gives null when the run uses another kind of backend. Throwing here lets callers work
// with a plain reference.
ScriptedLocationBackend& scriptedLocation(RunnerContext& cx, const ScriptLine& l)
{
    auto* b = dynamic_cast<ScriptedLocationBackend*>(&LocationService::of(cx.engine()).backend());
    if (!b)
        throw scriptError(l, "this run reads a real location service; a script cannot set it");
    return *b;
}

// The whole word has to be a number: the end pointer test turns away "52.5N", which from_chars
// would read as 52.5. It also accepts "nan", and a NaN passes the limit comparison, hence
// isfinite. The limit itself is allowed: with 90, "-90" passes and "90.5" throws.
float degreesArg(const ScriptLine& l, size_t i, float limit)
{
    const std::string& w = arg(l, i);
    float v = 0;
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    if (r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(v) || std::fabs(v) > limit)
        throw scriptError(l, "'" + w + "' is not a number of degrees within +-" + floatText(limit));
    return v;
}

void location(RunnerContext& cx, const ScriptLine& l)
{
    const std::string usage = "location on|off | location fix LAT LON | location status "
                              "stopped|initializing|running|failed [after SECONDS]";
    if (argCount(l) < 1)
        throw scriptError(l, "usage: " + usage);
    // Fetched before the form is looked at, so a run on a real location service reports that, even
    // for a mistyped command.
    ScriptedLocationBackend& b = scriptedLocation(cx, l);
    const std::string& what = arg(l, 0);
    if ((what == "on" || what == "off") && argCount(l) == 1) {
        b.enabled = what == "on";
        say(cx, "location switched " + what);
        return;
    }
    if (what == "fix" && argCount(l) == 3) {
        // Latitude comes first and has the narrower limit, so "location fix 120 45" throws.
        const float lat = degreesArg(l, 1, 90), lon = degreesArg(l, 2, 180);
        b.setFix(lat, lon);
        say(cx, "GPS fix at " + floatText(lat) + ", " + floatText(lon));
        return;
    }
    // Two lengths are valid: "status running" has 2 arguments, "status running after 5" has 4.
    // With 3, control falls through to the usage error at the end.
    if (what == "status" && (argCount(l) == 2 || (argCount(l) == 4 && arg(l, 2) == "after"))) {
        static const std::pair<const char*, LocationServiceStatus> names[] = {
            {"stopped", LocationServiceStatus::Stopped},
            {"initializing", LocationServiceStatus::Initializing},
            {"running", LocationServiceStatus::Running},
            {"failed", LocationServiceStatus::Failed},
        };
        // A status word not in the table leaves the loop without returning and reaches the same
        // usage error.
        for (const auto& [n, s] : names)
            if (arg(l, 1) == n) {
                // secondsArg counts from the start of the line, not from the first argument: in
                // "location status running after 5" the 5 is word 4, which is commandWords (1) +
                // 3.
                const double after = argCount(l) == 4 ? secondsArg(l, l.commandWords + 3) : 0;
                // The backend gets a point in game time, not a delay: "after 5" given at time 12
                // means 17. Without "after" it is the present time.
                b.setStatus(s, cx.engine().time() + after);
                return;
            }
    }
    throw scriptError(l, "usage: " + usage);
}

ScriptedHttpBackend& scriptedHttp(RunnerContext& cx, const ScriptLine& l)
{
    auto* b = dynamic_cast<ScriptedHttpBackend*>(&HttpClient::of(cx.engine()).backend());
    if (!b)
        throw scriptError(l, "this run is online; a script cannot answer its requests");
    return *b;
}

void httpAnswer(RunnerContext& cx, const ScriptLine& l)
{
    const std::string usage = "http answer STATUS [FILE] | http answer none";
    requireArgs(l, 1, 2, usage);
    ScriptedHttpBackend& b = scriptedHttp(cx, l);
    // Earlier rules go first, so a new answer replaces the last one instead of joining it. For
    // "none" that is the whole job.
    b.clearRules();
    if (arg(l, 0) == "none" && argCount(l) == 1)
        return;
    const int status = countArg(l, l.commandWords);
    if (status < 100 || status > 599)
        throw scriptError(l, "usage: " + usage);
    HttpResponse r;
    r.status = status;
    if (argCount(l) == 2) {
        const std::string& file = arg(l, 1);
        // The path is tested before it is joined to the quest folder, and without a SceneManager
        // there is no folder to read from. The file is read now, so its content at this command is
        // what later requests get. Without FILE the body stays empty.
        auto* sm = cx.engine().findService<SceneManager>();
        if (!sm || !QuestFolder::isContentPath(file))
            throw scriptError(l, "'" + file + "' is not a file of the quest folder");
        const std::vector<std::uint8_t> bytes = readContentFile(sm->quest().folder() / file);
        r.body.assign(bytes.begin(), bytes.end());
    }
    b.answer("", r);
}

// Where the next `expect request` starts looking.
struct RequestCursor
{
    // An index into the backend's request list, one past the last match.
    size_t next = 0;
};

// Searches forward from the cursor and moves it past the match. With requests A, B and C, a match
// on B (index 1) sets next to 2, so A can no longer be matched and the following check sees C
// onward. Checks must therefore follow the order of the requests. A failed check leaves the cursor
// where it was.
void expectRequest(RunnerContext& cx, const ScriptLine& l)
{
    requireArgs(l, 1, 1, "expect request \"TEXT\"");
    ScriptedHttpBackend& b = scriptedHttp(cx, l);
    auto* cursor = cx.engine().findService<RequestCursor>();
    // The first check of a run installs the cursor at 0 and so looks at the requests from the
    // start.
    if (!cursor)
        cursor = &cx.engine().installService(std::make_shared<RequestCursor>());
    const auto& all = b.requests();
    std::string seen;
    for (size_t i = cursor->next; i < all.size(); ++i) {
        // Both the search and the failure message use the redacted address, so TEXT cannot match
        // on the value of a key.
        const std::string url = HttpClient::redactedUrl(all[i].url, HttpClient::secretsOf(all[i]));
        if (url.find(arg(l, 0)) != std::string::npos) {
            cursor->next = i + 1;
            return;
        }
        seen += "\n  " + url;
    }
    throw expectationFailed(l, "no request since the last expect request has \"" + arg(l, 0) + "\" in its address" +
                                   (seen.empty() ? std::string(" (none was sent)") : ":" + seen));
}

} // namespace

// The usages given here are for help; the handlers hold their own wording for errors, so a changed
// form has to be edited in both places.
void addLocationCommands(ScriptCommands& c)
{
    c.add("permission", {"permission grant|refuse|ignore fine|coarse|NAME",
                         "the user grants or refuses a permission now and in every later dialog, or leaves "
                         "the dialogs open",
                         permission});
    c.add("location", {"location on|off | location fix LAT LON | location status STATUS [after SECONDS]",
                       "the user's location switch; a GPS fix (the service runs once it has one); the "
                       "service's status, now or after that many seconds of game time",
                       location});
    c.add("http answer", {"http answer STATUS [FILE] | http answer none",
                          "later web requests get that status and the quest file's bytes; none: no network",
                          httpAnswer});
    c.add("expect request", {"expect request \"TEXT\"",
                             "a web request since the last expect request has TEXT in its address (keys redacted)",
                             expectRequest});
}

} // namespace zq::app
