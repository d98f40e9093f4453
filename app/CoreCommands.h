#pragma once

namespace zq::app {

class ScriptCommands;

// The runner's own commands: waits, keys, focus, leaving the app, the general expectations, dump.
void addCoreCommands(ScriptCommands& c);

} // namespace zq::app
