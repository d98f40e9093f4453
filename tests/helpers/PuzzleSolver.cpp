/*
 * Searches outward from the starting arrangement, one slide per level, and records how each
 * arrangement was first reached. When the solved one comes off the queue, the records are followed
 * back to the start and reversed into touches.
 */
#include "tests/helpers/PuzzleSolver.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

namespace zq::test {

std::vector<std::pair<int, int>> solvePuzzle(const PuzzleArrangement& start)
{
    const int w = start.columns, h = start.rows;
    std::vector<int> goal(start.homeInCell.size());
    for (size_t i = 0; i < goal.size(); ++i)
        goal[i] = static_cast<int>(i);
    // For each arrangement reached: the arrangement it came from and the cell touched.
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> from;
    std::deque<std::vector<int>> todo{start.homeInCell};
    // The cell -1 marks the start, where the walk back stops, so a solved start gives an empty
    // list.
    from[start.homeInCell] = {{}, -1};
    while (!todo.empty()) {
        std::vector<int> s = todo.front();
        todo.pop_front();
        if (s == goal) {
            std::vector<std::pair<int, int>> taps;
            for (auto at = from.find(s); at->second.second >= 0; at = from.find(at->second.first))
                taps.emplace_back(at->second.second % w, at->second.second / w);
            std::reverse(taps.begin(), taps.end());
            return taps;
        }
        const int empty = static_cast<int>(std::find(s.begin(), s.end(), start.emptyHome) - s.begin());
        const int ex = empty % w, ey = empty / w;
        const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k) {
            const int x = ex + dx[k], y = ey + dy[k];
            if (x < 0 || x >= w || y < 0 || y >= h)
                continue;
            std::vector<int> next = s;
            // With 3 columns, the tile at (2, 1) has index 5; the walk back recovers 5 % 3 = 2 and
            // 5 / 3 = 1.
            std::swap(next[size_t(empty)], next[size_t(x + y * w)]);
            // Only a first arrival is queued: it keeps the shortest route, and the queue runs dry
            // when the goal is out of reach.
            if (from.emplace(next, std::make_pair(s, x + y * w)).second)
                todo.push_back(std::move(next));
        }
    }
    throw std::runtime_error("the arrangement cannot be solved");
}

} // namespace zq::test
