#pragma once

namespace zq::app {

class ScriptCommands;

// The camera and sign commands: show, hide, status, expect camera, expect torch, expect tracked.
void addArCommands(ScriptCommands& c);

} // namespace zq::app
