#pragma once

#include "platform/core/Math.h"

namespace zq {
class GameObject;
}

namespace zq::app {

class RunnerContext;
class ScriptCommands;
struct ScriptLine;

// A finger's tap at a screen pixel (origin lower left) through the engine's touch screen: down in
// one frame, up in the next.
void tapAt(RunnerContext& cx, Vec2 p);
// The same at g's drawn centre; a script error naming why when a person could not press it there.
void tapObject(RunnerContext& cx, const ScriptLine& l, const GameObject& g);

// What a player does on the screen: click, long-press, type, submit, touch, swipe, tap.
void addUiCommands(ScriptCommands& c);

} // namespace zq::app
