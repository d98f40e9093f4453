#pragma once

namespace zq::app {

class ScriptCommands;

// The preferences store commands: expect pref.
void addPrefCommands(ScriptCommands& c);

} // namespace zq::app
