#pragma once

// A small solver for sliding puzzles, for tests and play scripts that must bring a shuffled board
// home: a breadth-first search over arrangements, fine for boards of up to 3 x 3.

#include <utility>
#include <vector>

namespace zq::test {

// An arrangement of a columns x rows board: for each cell (index column + row * columns), the
// home cell of the tile in it, in the same indexing; emptyHome is the empty tile's home.
struct PuzzleArrangement
{
    int columns = 0, rows = 0;
    std::vector<int> homeInCell;
    int emptyHome = 0;
};

// The cells (column, row) to touch, in order, that bring every tile home by the fewest moves;
// each is next to the empty cell when it is touched. Empty when already solved; throws
// std::runtime_error when the arrangement cannot be solved.
std::vector<std::pair<int, int>> solvePuzzle(const PuzzleArrangement& start);

} // namespace zq::test
