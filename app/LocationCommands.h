#pragma once

namespace zq::app {

class ScriptCommands;

// The phone's permissions, location and web: permission, location, http answer, expect request.
void addLocationCommands(ScriptCommands& c);

} // namespace zq::app
