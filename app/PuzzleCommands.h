#pragma once

#include <string>

namespace zq {
class Engine;
}

namespace zq::app {

class ScriptCommands;

// The sliding puzzle: `tap-tile PATH COLUMN ROW` touches the tile now in a cell of a board.
void addPuzzleCommands(ScriptCommands& c);

// For `look`: every puzzle board on the screen as a small grid of the tiles' home cells, with the
// command that moves a tile; empty when there is none.
std::string describePuzzles(Engine& engine);

} // namespace zq::app
