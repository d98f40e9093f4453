#pragma once

namespace zq::app {

class ScriptCommands;

// The sound, particle and application commands: expect sound, expect particles, expect opened,
// network, orientation.
void addServiceCommands(ScriptCommands& c);

} // namespace zq::app
