#pragma once

namespace zq {
class Registry;
}

// The sliding puzzle: the board, its tiles and the puzzle step.
void registerPuzzleTypes(zq::Registry& r);
