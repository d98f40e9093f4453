/*
 * Registers the script commands that let the game play on, feed it input, start routines, check
 * its state and print its object tree. Each handler checks its argument count before it reads an
 * argument. Waits and input commands run frames, while timescale and start change the engine and
 * leave the frames to the commands after them. Expectations run no frames and throw
 * expectationFailed on a mismatch, which keeps a wrong game state apart from a wrongly written
 * line.
 */
#include "app/CoreCommands.h"

#include "app/LabelText.h"
#include "app/QuestLoading.h"
#include "app/ScriptCommands.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

#include <cstdlib>

namespace zq::app {

namespace {

void addWaits(ScriptCommands& c)
{
    c.add("wait", {"wait SECONDS | wait N frames",
                   "plays on for that much game time (at most " + boundText(kMaxWaitSeconds) +
                       " s), or that many frames (at most " + std::to_string(kMaxFrames) + ")",
                   [](RunnerContext& cx, const ScriptLine& l) {
                       requireArgs(l, 1, 2, "wait SECONDS | wait N frames");
                       // words holds the command too, so "wait 3" has two words and "wait 3
                       // frames" has three. With two, the number is taken as seconds.
                       if (l.words.size() == 3) {
                           if (arg(l, 1) != "frames" && arg(l, 1) != "frame")
                               throw scriptError(l, "usage: wait SECONDS | wait N frames");
                           // countArg and secondsArg take an index into all the words, while arg
                           // counts from the first word after the command. In "wait 3 frames"
                           // countArg(l, 1) therefore reads "3" and arg(l, 1) reads "frames".
                           cx.runFrames(countArg(l, 1));
                           return;
                       }
                       double s = secondsArg(l, 1);
                       runSecondsOf(cx, l, s);
                   }});
    // The name has two words and is a command of its own: in the plain wait handler, "real" would
    // stand where the seconds belong.
    c.add("wait real", {"wait real SECONDS",
                        "plays on for that much real time (at most " + boundText(kMaxWaitSeconds) +
                            " s), whatever the time scale; with --online, on the wall clock, for the network's answers",
                        [](RunnerContext& cx, const ScriptLine& l) {
                            requireArgs(l, 1, 1, "wait real SECONDS");
                            // commandWords is 2 here, which is the index of the seconds in "wait
                            // real 5".
                            cx.runRealSeconds(secondsArg(l, l.commandWords));
                        }});
    c.add("timescale", {"timescale X",
                        "game time runs X times as fast as real time from the next frame on (0 to 100; 0 stops it: "
                        "then only `wait real` plays on)",
                        [](RunnerContext& cx, const ScriptLine& l) {
                            requireArgs(l, 1, 1, "timescale X");
                            const std::string& w = arg(l, 0);
                            char* end = nullptr;
                            const double x = std::strtod(w.c_str(), &end);
                            // strtod stops at the first character it cannot use, so "2x" leaves
                            // end on the x and is refused. An empty word leaves end on the
                            // terminator and needs its own test. The range is written as a
                            // negation so that NaN, which fails both comparisons, is refused too.
                            if (w.empty() || *end != '\0' || !(x >= 0 && x <= 100))
                                throw scriptError(l, "'" + w + "' is not a time scale from 0 to 100");
                            cx.engine().setTimeScale(static_cast<float>(x));
                        }});
}

void addRoutineCommands(ScriptCommands& c)
{
    // Works down from object to component to routine, with an error for each step that fails, so
    // that the message tells which word of the line is wrong.
    c.add("start", {"start PATH COMPONENT ROUTINE",
                     "starts the routine of that name on the object's component (a routine its type registers), "
                     "as a scene event's StartCoroutine does",
                     [](RunnerContext& cx, const ScriptLine& l) {
                         requireArgs(l, 3, 3, "start PATH COMPONENT ROUTINE");
                         requireRunning(cx, l);
                         GameObject& g = cx.object(l, arg(l, 0));
                         const TypeDesc* type = cx.engine().registry().find(arg(l, 1));
                         Component* comp = nullptr;
                         // The first component that counts as an instance of the named type is
                         // taken; further ones of that type on the same object cannot be reached.
                         // An unknown type name or a type without an instance test leaves comp
                         // null and gives the error below.
                         if (type && type->isInstance)
                             for (auto& c : g.components())
                                 if (type->isInstance(*c)) {
                                     comp = c.get();
                                     break;
                                 }
                         if (!comp)
                             throw scriptError(l, g.path() + " has no component " + arg(l, 1));
                         // The routine is looked up on the type of the component that was found,
                         // not on the type the script named, as the instance test may accept a
                         // component of another registered type.
                         const TypeDesc* own = cx.engine().registry().typeOf(*comp);
                         if (!own || !own->routine(arg(l, 2)))
                             throw scriptError(l, "no routine named '" + arg(l, 2) + "' on " + arg(l, 1));
                         // Checked after the names, so a misspelt routine is reported even on an
                         // inactive object. Both the object and the component have to be active.
                         if (!g.activeInHierarchy() || !comp->enabled())
                             throw scriptError(l, g.path() + " is not active: a routine cannot run there");
                         // No frame is run here, unlike after input; a script that wants to see
                         // the routine go on needs a wait after this line.
                         comp->startRoutine(arg(l, 2));
                     }});
}

void addInput(ScriptCommands& c)
{
    // Input commands run the next frame, in which the input is delivered, so that the line after
    // them sees what the game made of it.
    c.add("press", {"press KEY", "presses a key (F1..F12, Escape, Back, Enter, Space) in the next frame",
                    [](RunnerContext& cx, const ScriptLine& l) {
                        requireArgs(l, 1, 1, "press KEY");
                        requireRunning(cx, l);
                        Key k;
                        // k has no value until keyFromName succeeds, so it must not be used before
                        // this test.
                        if (!keyFromName(arg(l, 0), k))
                            throw scriptError(l, "unknown key '" + arg(l, 0) +
                                                     "' (keys: F1..F12, Escape, Back, Enter, Space)");
                        cx.engine().pressKey(k);
                        cx.runFrames(1);
                    }});
    c.add("focus", {"focus", "the app gains focus in the next frame", [](RunnerContext& cx, const ScriptLine& l) {
                        requireArgs(l, 0, 0, "focus");
                        requireRunning(cx, l);
                        cx.engine().setFocus(true);
                        cx.runFrames(1);
                    }});
    c.add("unfocus", {"unfocus", "the app loses focus in the next frame",
                      [](RunnerContext& cx, const ScriptLine& l) {
                          requireArgs(l, 0, 0, "unfocus");
                          requireRunning(cx, l);
                          cx.engine().setFocus(false);
                          cx.runFrames(1);
                      }});
    c.add("leave", {"leave SECONDS",
                    "the player leaves the app for that much real time (at most " +
                        boundText(kMaxLeaveSeconds) + " s) and comes back (game time stands still)",
                    [](RunnerContext& cx, const ScriptLine& l) {
                        requireArgs(l, 1, 1, "leave SECONDS");
                        requireRunning(cx, l);
                        // Passes its own upper limit, in place of the default that the waits use.
                        // The absence comes before the frame, so that frame shows the game after
                        // the player's return.
                        cx.engine().leaveApp(secondsArg(l, 1, kMaxLeaveSeconds));
                        cx.runFrames(1);
                    }});
}

void addExpectations(ScriptCommands& c)
{
    c.add("expect log",
          {"expect log \"TEXT\"",
           "a debug-log line containing TEXT was written after the line the previous `expect log` matched",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 1, 1, "expect log \"TEXT\"");
               const auto& lines = cx.engine().log().lines();
               for (size_t i = cx.logCursor(); i < lines.size(); ++i)
                   if (lines[i].text.find(arg(l, 0)) != std::string::npos) {
                       cx.logCursor() = i + 1;
                       return;
                   }
               // The cursor stays where it was on failure, and the message mentions the last match
               // only when there has been one.
               throw expectationFailed(l, "no debug-log line contains " + inQuotes(arg(l, 0)) +
                                              (cx.logCursor() > 0 ? " since the last matched one" : ""));
           }});
    c.add("expect message", {"expect message \"TEXT\"", "the on-screen message log shows TEXT now",
                             [](RunnerContext& cx, const ScriptLine& l) {
                                 requireArgs(l, 1, 1, "expect message \"TEXT\"");
                                 auto text = messageLogText(cx.engine());
                                 // A missing message log is told apart from one with other text,
                                 // as the two point to different mistakes in a script.
                                 if (!text)
                                     throw expectationFailed(l, "there is no message log on the screen "
                                                                "(no active object \"info\" with a label)");
                                 // Any part of the log's text is enough here, whereas `expect
                                 // text` compares the whole label.
                                 if (text->find(arg(l, 0)) == std::string::npos)
                                     throw expectationFailed(l, "the message log does not show " +
                                                                    inQuotes(arg(l, 0)) + "; it shows " +
                                                                    inQuotes(*text));
                             }});
    // Makes the handlers of both `expect active` and `expect hidden`, so their checks cannot drift
    // apart. The inner lambda copies wantActive because the command table calls it long after this
    // function has returned.
    auto activeCheck = [](bool wantActive) {
        return [wantActive](RunnerContext& cx, const ScriptLine& l) {
            requireArgs(l, 1, 1, wantActive ? "expect active PATH" : "expect hidden PATH");
            const std::string& path = arg(l, 0);
            GameObject* g = findScriptObject(cx.engine().scene(), path);
            // A missing object fails `expect hidden` as well: hidden means that the object is
            // there and not active, so a misspelt path does not pass.
            if (!g)
                throw expectationFailed(l, "there is no object " + path);
            // A mismatch leaves one possible state, so the message can derive it: if active was
            // wanted, the object is hidden.
            if (g->activeInHierarchy() != wantActive)
                throw expectationFailed(l, path + " is " + (wantActive ? "hidden" : "active") + ", expected " +
                                               (wantActive ? "active" : "hidden"));
        };
    };
    c.add("expect active", {"expect active PATH", "the object is active in the scene", activeCheck(true)});
    c.add("expect hidden", {"expect hidden PATH", "the object exists and is not active in the scene",
                            activeCheck(false)});
    c.add("expect text", {"expect text PATH \"TEXT\"", "the object's label shows exactly TEXT",
                          [](RunnerContext& cx, const ScriptLine& l) {
                              requireArgs(l, 2, 2, "expect text PATH \"TEXT\"");
                              const std::string& path = arg(l, 0);
                              GameObject* g = findScriptObject(cx.engine().scene(), path);
                              if (!g)
                                  throw expectationFailed(l, "there is no object " + path);
                              auto text = labelText(cx.engine().registry(), *g);
                              // No label at all fails the line even when the expected text is
                              // empty.
                              if (!text)
                                  throw expectationFailed(l, path + " has no label");
                              if (*text != arg(l, 1))
                                  throw expectationFailed(l, path + " shows " + inQuotes(*text) + ", expected " +
                                                                 inQuotes(arg(l, 1)));
                          }});
    c.add("expect scene", {"expect scene NAME", "the current scene is the one of that name (its file's stem)",
                           [](RunnerContext& cx, const ScriptLine& l) {
                               requireArgs(l, 1, 1, "expect scene NAME");
                               // The comparison takes the whole name, with letter case, and looks
                               // at the scene that is current when the line runs.
                               const std::string& shown = cx.engine().scene().name();
                               if (shown != arg(l, 0))
                                   throw expectationFailed(l, "the scene is " + inQuotes(shown) +
                                                                  ", expected " + inQuotes(arg(l, 0)));
                           }});
    c.add("expect quit", {"expect quit", "the app has quit", [](RunnerContext& cx, const ScriptLine& l) {
                              requireArgs(l, 0, 0, "expect quit");
                              // Reads the quit flag without calling requireRunning, which the
                              // input commands use, because this line is meant for the time after
                              // the app has quit.
                              if (!cx.engine().quitRequested())
                                  throw expectationFailed(l, "the app has not quit");
                          }});
}

void addDump(ScriptCommands& c)
{
    c.add("dump", {"dump [PATH]", "prints the live object tree (below PATH) with every field",
                   [](RunnerContext& cx, const ScriptLine& l) {
                       requireArgs(l, 0, 1, "dump [PATH]");
                       // Without a PATH, root is null and the heading is "/". With one, the
                       // heading is the path the object itself reports.
                       const GameObject* root = l.words.size() > 1 ? &cx.object(l, arg(l, 0)) : nullptr;
                       cx.print("dump", (root ? root->path() : std::string("/")) + "\n" + dumpLive(cx.engine(), root));
                   }});
}

} // namespace

// Adds the groups to the table the caller owns; the handlers hold no reference to it and get the
// runner context on each call.
void addCoreCommands(ScriptCommands& c)
{
    addWaits(c);
    addRoutineCommands(c);
    addInput(c);
    addExpectations(c);
    addDump(c);
}

} // namespace zq::app
