#include "app/UiCommands.h"

#include "app/ControlLookup.h"
#include "app/ScriptCommands.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace zq::app {

namespace {

const std::string& arg(const ScriptLine& l, size_t i)
{
    return l.words.at(l.commandWords + i);
}

Input& inputOf(RunnerContext& cx)
{
    installUi(cx.engine()); // a no-op when the host has installed it
    return Input::of(cx.engine());
}

void requireRunning(RunnerContext& cx, const ScriptLine& l)
{
    if (cx.engine().quitRequested())
        throw scriptError(l, "the app has quit");
}

const std::vector<std::string> kButtons{"Button"}, kFields{"Input field"}, kControls{"Button", "Input field"};

// The object that the first argument names (a path, a number from look or a label shown), when a
// player could act on it that way.
GameObject& target(RunnerContext& cx, const ScriptLine& l, std::string (*whyNot)(const GameObject&),
                   const std::vector<std::string>& kinds)
{
    requireRunning(cx, l);
    GameObject& g = resolveControl(cx, l, arg(l, 0), kinds);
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
        if (w.empty() || *end != '\0' || !std::isfinite(d))
            throw scriptError(l, "'" + w + "' is not a screen coordinate");
        v[k] = static_cast<float>(d);
    }
    Screen& s = Screen::of(cx.engine());
    if (v[0] < 0 || v[1] < 0 || v[0] > s.width() || v[1] > s.height())
        throw scriptError(l, "(" + arg(l, first) + ", " + arg(l, first + 1) + ") is off the " +
                                 std::to_string(s.width()) + "x" + std::to_string(s.height()) + " screen");
    return {v[0], v[1]};
}

void addPointerCommands(ScriptCommands& c)
{
    // Like the other input commands, each runs the frame that delivers its input, so that the
    // next line sees what the game made of it.
    c.add("click", {"click PATH|N|LABEL",
                    "presses and releases the pointer on a shown, interactable button: by its path, "
                    "the number look gave it, or the label it shows",
                    [](RunnerContext& cx, const ScriptLine& l) {
                        requireArgs(l, 1, 1, "click PATH|N|LABEL");
                        GameObject& g = target(cx, l, &Input::whyNotClickable, kButtons);
                        Input& in = inputOf(cx);
                        in.pointerDown(g);
                        in.pointerUp(g);
                        in.click(g);
                        cx.runFrames(1);
                    }});
    c.add("longpress",
          {"longpress PATH|N|LABEL SECONDS",
           "holds the pointer down on a shown UI object for that much game time (at most " +
               boundText(kMaxWaitSeconds) + " s), then releases it there (which is also a click)",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 2, 2, "longpress PATH|N|LABEL SECONDS");
               double s = secondsArg(l, l.commandWords + 1);
               GameObject& g = target(cx, l, &Input::whyNotPressable, kControls);
               Input& in = inputOf(cx);
               Ref<GameObject> held(g);
               in.pointerDown(g);
               cx.runFrames(1);
               if (s > 0) {
                   try {
                       cx.runSeconds(s);
                   } catch (const ExpectationFailed&) {
                       throw;
                   } catch (const ScriptError& e) {
                       throw scriptError(l, e.what());
                   }
               }
               // Lifting the finger always happens; it reaches the object only if it
               // is still there and shown.
               if (GameObject* h = held.get()) {
                   in.pointerUp(*h);
                   in.click(*h);
               }
               cx.runFrames(1);
           }});
    c.add("type", {"type PATH|N|LABEL \"TEXT\"", "replaces the text of a shown, interactable input field with TEXT",
                   [](RunnerContext& cx, const ScriptLine& l) {
                       requireArgs(l, 2, 2, "type PATH|N|LABEL \"TEXT\"");
                       GameObject& g = target(cx, l, &Input::whyNotTypable, kFields);
                       inputOf(cx).typeText(g, arg(l, 1));
                       cx.runFrames(1);
                   }});
    c.add("submit", {"submit PATH", "submits a shown, interactable input field (the enter key on it)",
                     [](RunnerContext& cx, const ScriptLine& l) {
                         requireArgs(l, 1, 1, "submit PATH");
                         GameObject& g = target(cx, l, &Input::whyNotTypable, kFields);
                         inputOf(cx).submit(g);
                         cx.runFrames(1);
                     }});
    c.add("tap", {"tap PATH", "touches an object that has an enabled collider",
                  [](RunnerContext& cx, const ScriptLine& l) {
                      requireArgs(l, 1, 1, "tap PATH");
                      GameObject& g = target(cx, l, &Input::whyNotTouchable, {});
                      inputOf(cx).touchObject(g);
                      cx.runFrames(1);
                  }});
}

void addTouchCommands(ScriptCommands& c)
{
    c.add("touch", {"touch X Y",
                    "a finger taps the screen at X, Y (pixels, origin lower left): down in one "
                    "frame, up in the next",
                    [](RunnerContext& cx, const ScriptLine& l) {
                        requireArgs(l, 2, 2, "touch X Y");
                        requireRunning(cx, l);
                        Vec2 p = screenPoint(cx, l, 0);
                        Input& in = inputOf(cx);
                        in.beginTouch(p);
                        in.endTouch(p);
                        cx.runFrames(in.pendingTouchChanges());
                    }});
    c.add("swipe",
          {"swipe X1 Y1 X2 Y2 [SECONDS]",
           "a finger goes down at X1, Y1, moves evenly to X2, Y2 over SECONDS (default 0.25, at most " +
               boundText(kMaxSwipeSeconds) + ") and lifts",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 4, 5, "swipe X1 Y1 X2 Y2 [SECONDS]");
               requireRunning(cx, l);
               Vec2 a = screenPoint(cx, l, 0), b = screenPoint(cx, l, 2);
               double s = l.words.size() > l.commandWords + 4
                              ? secondsArg(l, l.commandWords + 4, kMaxSwipeSeconds)
                              : 0.25;
               int fps = std::max(1, cx.engine().targetFrameRate());
               int moves = std::max(1, static_cast<int>(std::lround(s * fps)));
               Input& in = inputOf(cx);
               // One change a frame, queued as the frames come: nothing is held in proportion to
               // the length of the swipe.
               auto deliver = [&] { cx.runFrames(in.pendingTouchChanges()); };
               in.beginTouch(a);
               deliver();
               for (int i = 1; i <= moves && !cx.engine().quitRequested(); ++i) {
                   in.moveTouch(a + (b - a) * (float(i) / float(moves)));
                   deliver();
               }
               in.endTouch(b);
               deliver();
           }});
}

// The name of the picture an object shows: its Image's sprite or its RawImage's texture; "" for none.
std::optional<std::string> pictureName(const GameObject& g)
{
    if (const auto* img = g.getComponent<Image>())
        return img->sprite() ? img->sprite()->name() : std::string();
    if (const auto* raw = g.getComponent<RawImage>())
        return raw->texture() ? raw->texture()->name() : std::string();
    return std::nullopt;
}

void addPictureChecks(ScriptCommands& c)
{
    c.add("expect picture",
          {"expect picture PATH NAME", "the object's image shows the picture NAME (its file name without extension)",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 2, 2, "expect picture PATH NAME");
               GameObject& g = cx.object(l, arg(l, 0));
               auto name = pictureName(g);
               if (!name)
                   throw expectationFailed(l, arg(l, 0) + " has no image");
               if (*name != arg(l, 1))
                   throw expectationFailed(l, arg(l, 0) + " shows " +
                                                  (name->empty() ? std::string("no picture") : "'" + *name + "'") +
                                                  ", expected '" + arg(l, 1) + "'");
           }});
}

} // namespace

void addUiCommands(ScriptCommands& c)
{
    addPointerCommands(c);
    addTouchCommands(c);
    addPictureChecks(c);
}

} // namespace zq::app
