#pragma once

namespace zq::app {

class ScriptCommands;

// What a player does on the screen: click, long-press, type, submit, touch, swipe, tap.
void addUiCommands(ScriptCommands& c);

} // namespace zq::app
