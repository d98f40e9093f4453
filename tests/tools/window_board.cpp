// Reads a sliding puzzle board off a screenshot of the game's window, as a player reads it, and
// says which tile to touch next to bring it home: for the window's playthrough test.
//
//   window_board POSITIONS BOARD SCREEN REFERENCE.png SHOT.png SCALE
//
// POSITIONS is what `zandor check --screens --positions` wrote; its lines of screen SCREEN for the
// board at path BOARD say where each cell is pressed ("BOARD cell C,R") and which tile is drawn
// there ("BOARD tile C,R", by the tile's home cell). REFERENCE.png is a headless picture of that
// same screen (`zandor check --screens --screens-to`): from it each tile's look is cut. SHOT.png is the window's
// screenshot, in which the phone's screen is drawn SCALE times smaller at the top left.
//
// Every cell of the shot is compared with every tile of the reference (both cut to the middle of
// the cell and shrunk to a few pixels a side). The board is read when every tile but the empty one
// matches one cell closely, each a different cell, and the cell left over matches no tile: then it
// prints
//
//   board A B C / D E F / G H I    the home cell of the tile in each cell, row 0 first, -- empty
//   next COLUMN ROW X Y            the cell to touch next, and where in the window (its pixels)
//   moves N                        how many touches are left on the shortest way home
//
// or "board ..." and "solved", and exits 0. A board that cannot be read (tiles on the move, or
// something drawn over it) prints why and exits 3; bad arguments or files exit 1.
// WINDOW_BOARD_VERBOSE=1 writes each cell's best match and the next best to standard error.

#include "platform/assets/Texture.h"
#include "tests/helpers/PuzzleSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zq::Texture;

struct Point
{
    double x = 0, y = 0;
};

// The cells' points and the tiles' points of the board on one screen, by "C,R".
struct BoardPositions
{
    std::map<std::pair<int, int>, Point> cells, tiles;
};

std::optional<std::pair<int, int>> parseCell(const std::string& s)
{
    int c = 0, r = 0;
    char comma = 0;
    std::istringstream in(s);
    if (!(in >> c >> comma >> r) || comma != ',')
        return std::nullopt;
    return std::make_pair(c, r);
}

BoardPositions readPositions(const std::string& file, const std::string& board, int screen)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file);
    BoardPositions out;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string s; std::getline(fields, s, '\t');)
            f.push_back(s);
        if (f.size() < 4 || std::atoi(f[0].c_str()) != screen)
            continue;
        for (const char* kind : {" cell ", " tile "}) {
            const std::string prefix = board + kind;
            if (f[1].rfind(prefix, 0) != 0)
                continue;
            if (auto cell = parseCell(f[1].substr(prefix.size())))
                (kind[1] == 'c' ? out.cells : out.tiles)[*cell] = {std::atof(f[2].c_str()), std::atof(f[3].c_str())};
        }
    }
    return out;
}

// The middle of a cell, a square of side `side` around `at`, shrunk to kSide x kSide.
constexpr int kSide = 16;
std::vector<double> patch(const Texture& picture, Point at, double side)
{
    const int s = std::max(1, static_cast<int>(std::lround(side)));
    const int x0 = static_cast<int>(std::lround(at.x - side / 2)), y0 = static_cast<int>(std::lround(at.y - side / 2));
    if (x0 < 0 || y0 < 0 || x0 + s > picture.width() || y0 + s > picture.height())
        throw std::runtime_error("a cell lies outside the picture " + picture.name());
    std::vector<std::uint8_t> rgba(static_cast<size_t>(s) * s * 4);
    const auto& px = picture.pixels();
    for (int y = 0; y < s; ++y)
        std::copy_n(px.begin() + (static_cast<ptrdiff_t>(y0 + y) * picture.width() + x0) * 4, s * 4,
                    rgba.begin() + static_cast<ptrdiff_t>(y) * s * 4);
    const Texture small = Texture("patch", s, s, std::move(rgba)).resized(kSide, kSide);
    std::vector<double> v;
    for (size_t i = 0; i < small.pixels().size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            v.push_back(small.pixels()[i + k]);
    return v;
}

// Mean difference of the colour channels, 0 to 255.
double distance(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

std::string cellName(std::pair<int, int> c)
{
    return std::to_string(c.first) + "," + std::to_string(c.second);
}

// A tile that matches a cell is at most this far from it (the demo's board at rest: under 6); a
// cell that is not its tile (another tile: over 30, the sign seen through the empty cell: over 55)
// is much further.
constexpr double kMatch = 16;
// How far around a cell's place (window pixels, each way) its tile is looked for.
constexpr int kSearch = 6;

int run(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: window_board POSITIONS BOARD SCREEN REFERENCE.png SHOT.png SCALE\n");
        return 1;
    }
    const std::string board = argv[2];
    const BoardPositions at = readPositions(argv[1], board, std::atoi(argv[3]));
    const double scale = std::atof(argv[6]);
    if (at.tiles.empty() || scale <= 0)
        throw std::runtime_error("no tiles of " + board + " on screen " + argv[3] + " in " + argv[1]);
    const Texture reference = Texture::load(argv[4]), shot = Texture::load(argv[5]);

    // The grid: each column's x and each row's y, from the cells that hold a tile.
    std::map<int, double> columnX, rowY;
    for (const auto& [cell, p] : at.cells) {
        columnX[cell.first] = p.x;
        rowY[cell.second] = p.y;
    }
    const int columns = static_cast<int>(columnX.size()), rows = static_cast<int>(rowY.size());
    if (columns < 2 || rows < 2 || columnX.rbegin()->first != columns - 1 || rowY.rbegin()->first != rows - 1)
        throw std::runtime_error("the cells of " + board + " do not make a grid");
    const double pitch = std::abs(columnX[1] - columnX[0]);
    // The middle half of a cell: clear of the gaps and of a neighbour that is a little off.
    const double side = pitch * 0.5;

    // Each tile's look, cut from the reference where the layout check found it.
    std::vector<std::pair<int, int>> tiles;
    std::vector<std::vector<double>> looks;
    for (const auto& [home, p] : at.tiles) {
        tiles.push_back(home);
        looks.push_back(patch(reference, p, side));
    }
    // The empty tile is the one home that no drawn tile has.
    int emptyHome = -1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (!at.tiles.count({c, r}))
                emptyHome = emptyHome == -1 ? c + r * columns : -2;
    if (emptyHome < 0 || static_cast<int>(tiles.size()) != columns * rows - 1)
        throw std::runtime_error("the reference screen does not show all tiles but one of " + board);

    // Each cell of the shot against each tile.
    std::vector<int> homeInCell(static_cast<size_t>(columns * rows), -1);
    std::vector<int> cellOfTile(tiles.size(), -1);
    std::vector<std::pair<int, int>> unmatched;
    std::string why;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The window's camera picture is not the headless one, so the board is drawn a few
            // pixels off: each tile is looked for a little around the cell's place.
            size_t best = 0;
            double bestD = 1e9;
            std::vector<double> nearest(tiles.size(), 1e9);
            for (int dy = -kSearch; dy <= kSearch; ++dy)
                for (int dx = -kSearch; dx <= kSearch; ++dx) {
                    const std::vector<double> seen =
                        patch(shot, {columnX[c] / scale + dx, rowY[r] / scale + dy}, side / scale);
                    for (size_t t = 0; t < tiles.size(); ++t)
                        if (double d = distance(seen, looks[t]); nearest[t] = std::min(nearest[t], d), d < bestD) {
                            bestD = d;
                            best = t;
                        }
                }
            if (std::getenv("WINDOW_BOARD_VERBOSE"))
            {
                std::sort(nearest.begin(), nearest.end());
                std::fprintf(stderr, "cell %d,%d: %s at %.1f, the next tile at %.1f\n", c, r,
                             cellName(tiles[best]).c_str(), bestD, nearest[1]);
            }
            if (bestD >= kMatch) {
                unmatched.push_back({c, r});
                continue;
            }
            if (cellOfTile[best] >= 0) {
                why += "; the tile from " + cellName(tiles[best]) + " is seen in two cells";
                continue;
            }
            cellOfTile[best] = c + r * columns;
            homeInCell[static_cast<size_t>(c + r * columns)] = tiles[best].first + tiles[best].second * columns;
        }
    std::string read = "board";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int h = homeInCell[static_cast<size_t>(c + r * columns)];
            read += std::string(r > 0 && c == 0 ? " /" : "") + " " +
                    (h < 0 ? std::string("--") : cellName({h % columns, h / columns}));
        }
    if (unmatched.size() != 1 || !why.empty()) {
        std::printf("unreadable: %zu cells match no tile%s (%s)\n", unmatched.size(), why.c_str(), read.c_str());
        return 3;
    }
    homeInCell[static_cast<size_t>(unmatched[0].first + unmatched[0].second * columns)] = emptyHome;
    std::printf("%s\n", read.c_str());

    std::vector<std::pair<int, int>> taps;
    try {
        taps = zq::test::solvePuzzle({columns, rows, homeInCell, emptyHome});
    } catch (const std::runtime_error&) {
        // Two tiles taken for each other: the board as read could not have come from the shuffle.
        std::printf("unreadable: %s cannot be solved\n", read.c_str());
        return 3;
    }
    if (taps.empty()) {
        std::printf("solved\n");
        return 0;
    }
    const auto [c, r] = taps.front();
    std::printf("next %d %d %ld %ld\nmoves %zu\n", c, r, std::lround(columnX[c] / scale), std::lround(rowY[r] / scale),
                taps.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_board: %s\n", e.what());
        return 1;
    }
}
