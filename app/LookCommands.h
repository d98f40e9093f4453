#pragma once

namespace zq::app {

class ScriptCommands;

// The commands a person uses to find their way: look (the screen in words) and help (every
// command of the table it is added to).
void addLookCommands(ScriptCommands& c);

} // namespace zq::app
