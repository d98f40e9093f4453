/*
 * Lets a play script read a sliding puzzle and press its tiles. describePuzzles prints the boards
 * in view as grids, and tap-tile takes a cell of such a grid, finds the tile lying there now and
 * taps it. Both ask onTheScreen first and use the same cell numbers, so a column and row read off
 * the grid go into the command unchanged. The grid's entries are home cells, though, not the cells
 * to type.
 */
#include "app/PuzzleCommands.h"

#include "app/ScriptCommands.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "app/UiCommands.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Input.h"
#include "puzzle/ST_PuzzleDisplay.h"
#include "puzzle/ST_PuzzleTile.h"

#include <cmath>

namespace zq::app {

namespace {

// Whether the player sees the board: always, unless it lies on a sign that is not tracked now.
bool onTheScreen(const ST_PuzzleDisplay& board, std::string* why = nullptr)
{
    // An inactive board is out whatever its sign does. Here and below, why is filled only when the
    // result is false, and may be null.
    if (!board.isActiveAndEnabled()) {
        if (why)
            *why = board.gameObject().path() + " is not on the screen";
        return false;
    }
    auto* sign = board.gameObject().getComponentInParent<ImageTargetBehaviour>();
    if (!sign)
        return true;
    TrackingStatus s = sign->status();
    // Extended tracking counts as seen too; with any other status the board is taken as hidden.
    if (s == TrackingStatus::Tracked || s == TrackingStatus::ExtendedTracked)
        return true;
    if (why)
        *why = "the board lies on sign " + sign->targetName() + ", which is not tracked now";
    return false;
}

std::string cellName(int column, int row)
{
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// Rounded, not cut off, so that a coordinate of 1.9999 prints as 2 and not as 1.
std::string homeOf(const ST_PuzzleTile& t)
{
    return std::to_string(std::lround(t.ArrayLocation.x)) + "," +
           std::to_string(std::lround(t.ArrayLocation.y));
}

} // namespace

void addPuzzleCommands(ScriptCommands& c)
{
    c.add("tap-tile",
          {"tap-tile PATH COLUMN ROW",
           "taps the puzzle tile now in cell COLUMN, ROW (0, 0 lower left) of the board at or below PATH, at its drawn centre",
           [](RunnerContext& cx, const ScriptLine& l) {
               requireArgs(l, 3, 3, "tap-tile PATH COLUMN ROW");
               requireRunning(cx, l);
               const std::string& path = l.words[l.commandWords];
               GameObject& g = cx.visibleObject(l, path);
               // The first board found is used, so where several lie below PATH a longer path is
               // needed to choose another.
               auto boards = g.getComponentsInChildren<ST_PuzzleDisplay>();
               if (boards.empty())
                   throw scriptError(l, "there is no puzzle board at or below " + path);
               ST_PuzzleDisplay& board = *boards.front();
               if (std::string why; !onTheScreen(board, &why))
                   throw scriptError(l, why);
               int column = countArg(l, l.commandWords + 1), row = countArg(l, l.commandWords + 2);
               // Cells count from 0, so a 3x3 board takes 0 to 2 and a 3 is refused before
               // tileInCell is asked.
               if (column >= board.columns() || row >= board.rows())
                   throw scriptError(l, "cell " + cellName(column, row) + " is outside the " +
                                            std::to_string(board.columns()) + "x" +
                                            std::to_string(board.rows()) + " board");
               ST_PuzzleTile* tile = board.tileInCell(column, row);
               if (!tile)
                   throw scriptError(l, "no tile is in cell " + cellName(column, row));
               // Asked before the tap so that the script learns the reason. The empty cell can
               // hold a tile too, one with Active off, and the message then says so.
               if (std::string why = Input::whyNotTouchable(tile->gameObject()); !why.empty())
                   throw scriptError(l, "cell " + cellName(column, row) +
                                            (tile->Active ? "" : " is the empty cell") + ": " + why);
               tapObject(cx, l, tile->gameObject());
           }});
}

std::string describePuzzles(Engine& engine)
{
    Scene* scene = engine.sceneOrNull();
    if (!scene)
        return {};
    std::string out;
    for (ST_PuzzleDisplay* board : scene->findObjectsOfType<ST_PuzzleDisplay>()) {
        // A board without columns or rows has no grid to print and is passed over.
        if (!onTheScreen(*board) || board->columns() == 0 || board->rows() == 0)
            continue;
        const std::string path = board->gameObject().path();
        // Complete wins when a board is also shuffling.
        std::string state = board->Complete ? ", complete" : board->shuffling() ? ", shuffling" : "";
        out += "Puzzle " + path + " (" + std::to_string(board->columns()) + "x" +
               std::to_string(board->rows()) + state +
               "): the home cell (column,row) of the tile in each cell, -- the empty cell\n";
        // From the highest row down, because row 0 is the lowest on the board: three rows print as
        // 2, 1, 0.
        for (int row = board->rows() - 1; row >= 0; --row) {
            std::string line = "  row " + std::to_string(row) + " |";
            for (int column = 0; column < board->columns(); ++column) {
                const ST_PuzzleTile* t = board->tileInCell(column, row);
                // Each form takes five characters with its leading spaces when the home cell has
                // one-digit numbers, which keeps the columns straight.
                line += "  " + (!t ? std::string(" ? ") : !t->Active ? std::string(" --") : homeOf(*t));
            }
            out += line + "\n";
        }
        // Nine spaces, as wide as "  row 2 |". The labels are five wide like the cells, so a
        // one-digit number stands under the middle of its column.
        std::string foot = "         ";
        for (int column = 0; column < board->columns(); ++column)
            foot += "   " + std::to_string(column) + " ";
        out += foot + "\n";
        out += "  To move a tile: tap-tile " + path + " COLUMN ROW\n";
    }
    return out;
}

} // namespace zq::app
