/*
 * Plays a person's finger and keyboard for a script, and checks where objects are drawn and which
 * picture they show. An action resolves its object, asks Input whether a player could use it,
 * finds a free point on it, then sends touch changes and runs frames so that the app handles them.
 * Press and release are delivered separately, so the app sees them in different frames. Since
 * objects can vanish while frames run, code that needs one afterwards holds a Ref and a copy of
 * its path. The first finger goes through TouchScreen, further fingers straight to Input.
 */
#include "app/UiCommands.h"

#include "app/ControlLookup.h"
#include "app/ScriptCommands.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Screen.h"
#include "platform/touch/ScreenHit.h"
#include "platform/touch/TouchScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace zq::app {

namespace {

Input& inputOf(RunnerContext& cx)
{
    installUi(cx.engine()); // a no-op when the host has installed it
    return Input::of(cx.engine());
}

// The kinds of control that resolveControl is given to search for, one list for each sort of
// action.
const std::vector<std::string> kButtons{"Button"}, kFields{"Input field"}, kControls{"Button", "Input field"};

// The object that the first argument names (a path, a number from look or a label shown), when a
// player could act on it that way.
GameObject& target(RunnerContext& cx, const ScriptLine& l, std::string (*whyNot)(const GameObject&),
                   const std::vector<std::string>& kinds)
{
    // Comes before the lookup, so that a script acting after a quit is told about the quit and not
    // about a missing object.
    requireRunning(cx, l);
    GameObject& g = resolveControl(cx, l, arg(l, 0), kinds);
    // whyNot gives an empty string when the action is allowed, and otherwise the text of the
    // error.
    if (std::string why = whyNot(g); !why.empty())
        throw scriptError(l, why);
    return g;
}

// A point on the screen, from two words.
Vec2 screenPoint(RunnerContext& cx, const ScriptLine& l, size_t first)
{
    float v[2];
    for (int k = 0; k < 2; ++k) {
        const std::string& w = arg(l, first + k);
        char* end = nullptr;
        double d = std::strtod(w.c_str(), &end);
        // The whole word must be a finite number: "12px", "nan" and an empty word are refused.
        // Fractions are allowed.
        if (w.empty() || *end != '\0' || !std::isfinite(d))
            throw scriptError(l, "'" + w + "' is not a screen coordinate");
        v[k] = static_cast<float>(d);
    }
    Screen& s = Screen::of(cx.engine());
    // The edges count as on the screen: at 800x600 the point (800, 600) passes and (800.5, 600)
    // does not.
    if (v[0] < 0 || v[1] < 0 || v[0] > s.width() || v[1] > s.height())
        throw scriptError(l, "(" + arg(l, first) + ", " + arg(l, first + 1) + ") is off the " +
                                 std::to_string(s.width()) + "x" + std::to_string(s.height()) + " screen");
    return {v[0], v[1]};
}

// Where a person would put a finger to act on g: its drawn centre, when nothing else would take
// the touch there.
Vec2 aim(RunnerContext& cx, const ScriptLine& l, const GameObject& g)
{
    // The point is found for this moment only. Run no frame between aiming and pressing, or the
    // object may have moved.
    Aim a = aimAt(cx.engine(), g);
    if (!a.point)
        throw scriptError(l, a.why);
    return *a.point;
}

// The finger's changes so far, each in a frame of its own.
void deliver(RunnerContext& cx)
{
    // Runs as many frames as there are changes waiting, and at least one, so the app gets a frame
    // even when nothing is queued.
    cx.runFrames(std::max(1, inputOf(cx).pendingTouchChanges()));
}

} // namespace

// Taps a point whatever lies there; callers check that it is on the screen. The frames between
// press and release are what make the app see a finger that is down.
void tapAt(RunnerContext& cx, Vec2 p)
{
    TouchScreen& finger = TouchScreen::of(cx.engine());
    finger.press(p);
    deliver(cx);
    finger.release(p);
    deliver(cx);
}

// Taps an object and reports it when the object slid away during the press. It throws before
// touching anything if aim() finds no free point.
void tapObject(RunnerContext& cx, const ScriptLine& l, const GameObject& g)
{
    const Vec2 p = aim(cx, l, g);
    TouchScreen& finger = TouchScreen::of(cx.engine());
    // The frames run below may destroy the object; the Ref then tests as empty, where the plain
    // reference would dangle. The cast is there only because Ref takes a non-const object.
    Ref<GameObject> aimed(const_cast<GameObject&>(g));
    const std::string path = g.path(); // g may be gone once the frames have run
    // What takes the touch is recorded before the press, for comparison after it. It need not be g
    // itself, so the test asks whether the same target is still under the finger. With no target
    // the Ref is empty and compares as null.
    GameObject* target = hitAt(cx.engine(), p).target;
    Ref<GameObject> pressed = target ? Ref<GameObject>(*target) : Ref<GameObject>();
    finger.press(p);
    deliver(cx);
    // A button on a panel that is still sliding moves away from under the finger: the tap lifts
    // off something else and clicks nothing, as on a phone. Say so rather than go on silently.
    const bool stayed = !aimed || !aimed->activeInHierarchy() || hitAt(cx.engine(), p).target == pressed.get();
    // The finger lifts before the error is thrown, so a script error here does not leave it
    // pressed. An object that was destroyed or hidden by the press counts as having stayed, since
    // there is nothing left that could have moved away.
    finger.release(p);
    deliver(cx);
    if (!stayed)
        throw scriptError(l, path + " moved from under the finger before it lifted (no click): wait until it "
                                        "stops moving");
}

namespace {

void addPointerCommands(ScriptCommands& c)
{
    // Every one goes through the touch screen, as a finger: down in one frame, up in the next, at
    // the object's drawn centre, and a script error where a person could not press it there.
    c.add("click", {"click PATH|N|LABEL",
                    "taps a shown, interactable button at its drawn centre (by its path, the number "
                    "look gave it, or the label it shows): down in one frame, up in the next; an "
                    "error when it is off the screen, of no size, or covered by what would take the tap",
                    [](RunnerContext& cx, const ScriptLine& l) {
                        requireArgs(l, 1, 1, "click PATH|N|LABEL");
                        // whyNotClickable rejects what a player could not click before tapObject
                        // looks for a free point on it.
                        GameObject& g = target(cx, l, &Input::whyNotClickable, kButtons);
                        tapObject(cx, l, g);
                    }});
    c.add("longpress",
          {"longpress PATH|N|LABEL SECONDS",
           "holds a finger on a shown UI object's drawn centre for that much game time (at most " +
               boundText(kMaxWaitSeconds) + " s), then lifts it there (which is also a click when it is still over it)",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 2, 2, "longpress PATH|N|LABEL SECONDS");
               // secondsArg counts words from the start of the line, so commandWords + 1 is the
               // word after the object. It is read before the finger goes down, so a bad number
               // stops the line with nothing pressed.
               double s = secondsArg(l, l.commandWords + 1);
               GameObject& g = target(cx, l, &Input::whyNotPressable, kControls);
               const Vec2 p = aim(cx, l, g);
               TouchScreen& finger = TouchScreen::of(cx.engine());
               finger.press(p);
               deliver(cx);
               // With 0 seconds no extra time is played, and the press lasts just the frames that
               // deliver() runs.
               if (s > 0) {
                   runSecondsOf(cx, l, s);
               }
               // Lifting the finger always happens, where it went down.
               finger.release(p);
               deliver(cx);
           }});
    c.add("type", {"type PATH|N|LABEL \"TEXT\"",
                   "taps a shown, interactable input field and replaces its text with TEXT",
                   [](RunnerContext& cx, const ScriptLine& l) {
                       requireArgs(l, 2, 2, "type PATH|N|LABEL \"TEXT\"");
                       GameObject& g = target(cx, l, &Input::whyNotTypable, kFields);
                       // The tap runs frames in which the app may close the form, so the field is
                       // held by a Ref and its path is copied for the error message.
                       Ref<GameObject> field(g);
                       const std::string path = g.path();
                       tapObject(cx, l, g);
                       // Typing needs a field that still exists and is still active; without this
                       // test typeText could be handed an object that is gone.
                       if (!field || !field->activeInHierarchy())
                           throw scriptError(l, path + " left the screen when it was tapped");
                       inputOf(cx).typeText(*field, arg(l, 1));
                       // Gives the app a frame to react to the new text before the next script
                       // line runs.
                       cx.runFrames(1);
                   }});
    c.add("submit", {"submit PATH", "submits a shown, interactable input field (the enter key on it)",
                     [](RunnerContext& cx, const ScriptLine& l) {
                         requireArgs(l, 1, 1, "submit PATH");
                         GameObject& g = target(cx, l, &Input::whyNotTypable, kFields);
                         // Called only for the error it throws; the point is not used, because
                         // submitting sends no touch.
                         aim(cx, l, g); // the field must be where a person can reach it
                         inputOf(cx).submit(g);
                         cx.runFrames(1);
                     }});
    c.add("tap", {"tap PATH | tap X Y",
                  "taps a 3D object that has an enabled collider at its drawn centre, or the screen "
                  "at pixel X, Y (origin lower left), as a finger: down in one frame, up in the next",
                  [](RunnerContext& cx, const ScriptLine& l) {
                      requireArgs(l, 1, 2, "tap PATH | tap X Y");
                      requireRunning(cx, l);
                      // Two arguments mean coordinates, one means an object: "tap 100 200" has
                      // three words and commandWords 1, so it takes this branch. Two words are
                      // therefore never read as a path.
                      if (l.words.size() == l.commandWords + 2) {
                          tapAt(cx, screenPoint(cx, l, 0));
                          return;
                      }
                      GameObject& g = target(cx, l, &Input::whyNotTouchable, {});
                      tapObject(cx, l, g);
                  }});
}

// The finger a command names by its last word ("2" for the second; the first when left out).
int fingerArg(const ScriptLine& l, size_t index)
{
    // Scripts count fingers from 1 and Input from 0: "2" gives 1, and leaving the word out gives
    // 0, the first finger. index is counted as in arg(), without the command's words.
    if (l.words.size() <= l.commandWords + index)
        return 0;
    const std::string& w = arg(l, index);
    char* end = nullptr;
    const long n = std::strtol(w.c_str(), &end, 10);
    // The range is tested on the long value before the cast, so a huge number cannot wrap into a
    // valid finger.
    if (w.empty() || *end != '\0' || n < 1 || n > Input::kMaxFingers)
        throw scriptError(l, "'" + w + "' is not a finger (1 to " + std::to_string(Input::kMaxFingers) + ")");
    return static_cast<int>(n - 1);
}

void addFingerCommands(ScriptCommands& c)
{
    // A finger that stays down across other lines (waits, leave, a second finger): the press and
    // release of `touch` and `longpress` as two lines. The first finger is the touch screen's (it
    // presses what is drawn under it); a second one is a touch the small UI behaviours read.
    c.add("finger down",
          {"finger down X Y [FINGER] | finger down PATH|N|LABEL",
           "a finger goes down on the screen at X, Y (pixels, origin lower left; FINGER 2 is a second "
           "finger) or on a shown UI object's drawn centre, and stays down until `finger up`",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 1, 3, "finger down X Y [FINGER] | finger down PATH|N|LABEL");
               requireRunning(cx, l);
               Input& in = inputOf(cx);
               // One argument can only be an object, which is always pressed with the first
               // finger; a finger number is read only after coordinates.
               const bool onObject = l.words.size() == l.commandWords + 1;
               if (!onObject && l.words.size() < l.commandWords + 2)
                   throw scriptError(l, "usage: finger down X Y [FINGER] | finger down PATH|N|LABEL");
               const int finger = onObject ? 0 : fingerArg(l, 2);
               // A second press without a lift between is refused, so each `finger down` pairs
               // with one `finger up`.
               if (in.fingerDown(finger))
                   throw scriptError(l, "finger " + std::to_string(finger + 1) + " is down already");
               // The object form makes the same checks as longpress, down to needing a free point
               // at its drawn centre.
               const Vec2 p =
                   onObject ? aim(cx, l, target(cx, l, &Input::whyNotPressable, kControls)) : screenPoint(cx, l, 0);
               if (finger == 0)
                   TouchScreen::of(cx.engine()).press(p);
               else
                   in.beginTouch(p, finger);
               // No release follows: the finger is left down for later lines to move or lift.
               deliver(cx);
           }});
    c.add("finger move", {"finger move X Y [FINGER]", "a finger that is down moves to X, Y in the next frame",
                          [](RunnerContext& cx, const ScriptLine& l) {
                              requireArgs(l, 2, 3, "finger move X Y [FINGER]");
                              requireRunning(cx, l);
                              Input& in = inputOf(cx);
                              const Vec2 p = screenPoint(cx, l, 0);
                              const int finger = fingerArg(l, 2);
                              // A move needs an earlier `finger down` of the same finger, as a
                              // screen reports no finger that is not touching it.
                              if (!in.fingerDown(finger))
                                  throw scriptError(l, "finger " + std::to_string(finger + 1) + " is not down");
                              if (finger == 0) {
                                  TouchScreen& screen = TouchScreen::of(cx.engine());
                                  // flush() comes before deliver(), as in swipe, so that the move
                                  // is handed on before the frames run.
                                  screen.move(p);
                                  screen.flush();
                              } else {
                                  in.moveTouch(p, finger);
                              }
                              deliver(cx);
                          }});
    c.add("finger up",
          {"finger up [FINGER]",
           "the finger lifts where it is (over the object it pressed, that is also a click)",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 0, 1, "finger up [FINGER]");
               requireRunning(cx, l);
               Input& in = inputOf(cx);
               const int finger = fingerArg(l, 0);
               if (!in.fingerDown(finger))
                   throw scriptError(l, "finger " + std::to_string(finger + 1) + " is not down");
               // The line gives no coordinates; the finger lifts at its last position, which is
               // where the latest move left it.
               const Vec2 p = in.fingerPosition(finger);
               if (finger == 0)
                   TouchScreen::of(cx.engine()).release(p);
               else
                   in.endTouch(p, finger);
               deliver(cx);
           }});
}

void addTouchCommands(ScriptCommands& c)
{
    c.add("touch", {"touch X Y",
                    "a finger taps the screen at X, Y (pixels, origin lower left): down in one "
                    "frame, up in the next, pressing what is drawn there (as tap X Y)",
                    [](RunnerContext& cx, const ScriptLine& l) {
                        requireArgs(l, 2, 2, "touch X Y");
                        requireRunning(cx, l);
                        // The same path as `tap X Y`, so the two commands cannot drift apart.
                        tapAt(cx, screenPoint(cx, l, 0));
                    }});
    c.add("swipe",
          {"swipe X1 Y1 X2 Y2 [SECONDS]",
           "a finger goes down at X1, Y1, moves evenly to X2, Y2 over SECONDS (default 0.25, at most " +
               boundText(kMaxSwipeSeconds) + ") and lifts: a drag of what it went down on",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 4, 5, "swipe X1 Y1 X2 Y2 [SECONDS]");
               requireRunning(cx, l);
               // Both ends must be on the screen, and both are checked before the finger goes
               // down.
               Vec2 a = screenPoint(cx, l, 0), b = screenPoint(cx, l, 2);
               double s = l.words.size() > l.commandWords + 4
                              ? secondsArg(l, l.commandWords + 4, kMaxSwipeSeconds)
                              : 0.25;
               // At least 1, so a frame rate of zero or below still gives a usable count.
               int fps = std::max(1, cx.engine().targetFrameRate());
               // One move a frame for the length of the swipe: 0.25 s at 60 frames a second is 15
               // moves, and at 30 it is 7.5, rounded to 8. With 0 seconds a single move goes
               // straight to the end.
               int moves = std::max(1, static_cast<int>(std::lround(s * fps)));
               TouchScreen& finger = TouchScreen::of(cx.engine());
               // One change a frame, queued as the frames come: nothing is held in proportion to
               // the length of the swipe.
               finger.press(a);
               deliver(cx);
               // Starts at 1 because the press already put the finger at a. With 15 moves the
               // first goes 1/15 of the way and the last the whole way to b. A quit ends the loop
               // early, so a long swipe does not go on after the app has gone.
               for (int i = 1; i <= moves && !cx.engine().quitRequested(); ++i) {
                   finger.move(a + (b - a) * (float(i) / float(moves)));
                   finger.flush();
                   deliver(cx);
               }
               // Lifts at b itself, free of any rounding in the steps, and does so after a quit
               // too.
               finger.release(b);
               deliver(cx);
           }});
}

// The name of the picture an object shows: its Image's sprite or its RawImage's texture; "" for none.
std::optional<std::string> pictureName(const GameObject& g)
{
    // Three results: nullopt when the object has neither component, an empty string when it has
    // one but no picture is set, and otherwise the picture's name. The Image is asked first, so an
    // object with both answers for its Image.
    if (const auto* img = g.getComponent<Image>())
        return img->sprite() ? img->sprite()->name() : std::string();
    if (const auto* raw = g.getComponent<RawImage>())
        return raw->texture() ? raw->texture()->name() : std::string();
    return std::nullopt;
}

void addPictureChecks(ScriptCommands& c)
{
    c.add("expect drawn",
          {"expect drawn PATH X Y [TOL]",
           "the object's centre is drawn at pixel X, Y (origin lower left, as touch takes it), within TOL "
           "pixels (default 1)",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 3, 4, "expect drawn PATH X Y [TOL]");
               // Uses object() and not visibleObject(), so an object that is not shown reaches
               // drawnPlace, and its reason becomes a failed expectation instead of a script
               // error.
               GameObject& g = cx.object(l, arg(l, 0));
               std::string why;
               const auto place = drawnPlace(cx.engine(), g, &why);
               if (!place)
                   throw expectationFailed(l, why);
               // X, Y and the tolerance. The third value stays at 1 when the line leaves it out,
               // because the loop stops at the last word: "expect drawn /A 10 20" has five words,
               // so k = 2 fails 5 > 5.
               float v[3] = {0, 0, 1};
               for (size_t k = 0; k < 3 && l.words.size() > l.commandWords + 1 + k; ++k) {
                   const std::string& w = arg(l, 1 + k);
                   char* end = nullptr;
                   const double d = std::strtod(w.c_str(), &end);
                   // X and Y may be negative, since a centre can lie off the screen, but a
                   // negative tolerance could never be met and is refused.
                   if (w.empty() || *end != '\0' || !std::isfinite(d) || (k == 2 && d < 0))
                       throw scriptError(l, "'" + w + "' is not a number of pixels");
                   v[k] = static_cast<float>(d);
               }
               const Vec2 c = place->centre;
               // Each axis is compared by itself, and the limit counts as inside. With a tolerance
               // of 1 around (100, 100), a centre at (101, 101) passes although it is about 1.4
               // pixels away, and (101.2, 100) fails. The message rounds to tenths.
               if (std::fabs(c.x - v[0]) > v[2] || std::fabs(c.y - v[1]) > v[2])
                   throw expectationFailed(l, arg(l, 0) + " is drawn at (" + boundText(std::round(c.x * 10) / 10) +
                                                  ", " + boundText(std::round(c.y * 10) / 10) + "), expected (" +
                                                  arg(l, 1) + ", " + arg(l, 2) + ")");
           }});
    c.add("expect picture",
          {"expect picture PATH NAME", "the object's image shows the picture NAME (its file name without extension)",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 2, 2, "expect picture PATH NAME");
               GameObject& g = cx.object(l, arg(l, 0));
               auto name = pictureName(g);
               // An object without an image component fails the expectation with its own message,
               // distinct from one that has the component but shows no picture.
               if (!name)
                   throw expectationFailed(l, arg(l, 0) + " has no image");
               // The name must match exactly, upper and lower case included.
               if (*name != arg(l, 1))
                   throw expectationFailed(l, arg(l, 0) + " shows " +
                                                  (name->empty() ? std::string("no picture") : "'" + *name + "'") +
                                                  ", expected '" + arg(l, 1) + "'");
           }});
}

} // namespace

void addUiCommands(ScriptCommands& c)
{
    // help lists commands in the order they are added, so the order of these calls is the order a
    // reader sees.
    addPointerCommands(c);
    addTouchCommands(c);
    addFingerCommands(c);
    addPictureChecks(c);
}

} // namespace zq::app
