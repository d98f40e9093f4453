// tap-tile and the board in `look`, through the zandor executable on a quest that is one puzzle
// board (its shuffle ends after about eight seconds, with the empty cell top left).

#include "helpers/RunCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs zandor COMMAND on the board's quest with a script that waits for the shuffle first.
CommandResult onBoard(const std::string& command, const std::string& script, const std::string& options = "")
{
    auto file = std::filesystem::temp_directory_path() / ("zq-tap-tile-" + std::to_string(getpid()) + ".zqs");
    std::ofstream(file) << "wait 9\n" << script;
    CommandResult r = runCommand(std::string("'") + ZQ_ZANDOR_EXE + "' " + command + " '" + ZQ_SOURCE_DIR +
                                 "/tests/data/puzzle_quest' --script '" + file.string() + "' " + options);
    std::filesystem::remove(file);
    return r;
}

CommandResult playBoard(const std::string& script)
{
    return onBoard("run", script);
}

} // namespace

TEST(TapTile, MovesTheTileInACellAndLookDrawsTheBoard)
{
    CommandResult r = playBoard("look\ntap-tile /Board 1 2\nlook\n");
    ASSERT_EQ(r.status, 0) << r.output;
    // Before: the empty cell top left; after: the tile right of it has taken its place.
    EXPECT_NE(
        r.output.find(
            "Puzzle /Board (3x3): the home cell (column,row) of the tile in each cell, -- the empty cell"),
        std::string::npos)
        << r.output;
    const std::string before = "row 2 |   --  2,0  1,1", after = "row 2 |  2,0   --  1,1";
    ASSERT_NE(r.output.find(before), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(after, r.output.find(before)), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("To move a tile: tap-tile /Board COLUMN ROW"), std::string::npos) << r.output;
}

TEST(TapTile, WhatAPlayerCouldNotTouchIsAScriptError)
{
    struct Case
    {
        const char* script;
        const char* error;
    } cases[] = {
        {"tap-tile /Board 0 2\n",
         ":2: cell (0, 2) is the empty cell: the collider of /Board/PuzzleTile(Clone) is disabled"},
        {"tap-tile /Board 3 0\n", ":2: cell (3, 0) is outside the 3x3 board"},
        {"tap-tile /Shelf 0 0\n", ":2: there is no puzzle board at or below /Shelf"},
        {"tap-tile /Board one 0\n", ":2: 'one' is not a whole number"},
        {"tap-tile /Board 0\n", ":2: usage: tap-tile PATH COLUMN ROW"},
    };
    for (const Case& c : cases) {
        CommandResult r = playBoard(c.script);
        EXPECT_EQ(r.status, 2) << c.script << r.output;
        EXPECT_NE(r.output.find(c.error), std::string::npos) << c.script << r.output;
    }
}

// The layout check writes where each cell is pressed, from the top left like the controls, for a
// player driven from outside: a touch there (from the lower left) moves the tile of that cell.
TEST(TapTile, TheLayoutCheckWritesWhereEachTileIsPressed)
{
    const auto positions =
        std::filesystem::temp_directory_path() / ("zq-tap-tile-" + std::to_string(getpid()) + ".positions");
    CommandResult check = onBoard("check --screens", "look\n",
                                  "--pictures '" + positions.string() + ".pictures' --positions '" +
                                      positions.string() + "'");
    ASSERT_EQ(check.status, 0) << check.output;
    std::ifstream in(positions);
    std::string line, cell, tile;
    while (std::getline(in, line)) {
        if (line.find("/Board cell 1,2\t") != std::string::npos)
            cell = line;
        if (line.find("/Board tile 2,0\t") != std::string::npos)
            tile = line;
    }
    std::filesystem::remove(positions);
    std::filesystem::remove_all(positions.string() + ".pictures");
    // The tile in cell (1, 2), top middle, is the one from home (2, 0).
    ASSERT_FALSE(cell.empty()) << "no cell 1,2 among the positions";
    EXPECT_EQ(cell.substr(cell.find("cell 1,2") + 8), tile.substr(tile.find("tile 2,0") + 8));
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(cell.c_str(), "%*d\t%*[^\t]\t%d\t%d", &x, &y), 2) << cell;
    EXPECT_LT(y, 960) << "the top row is drawn in the upper half";
    CommandResult r = playBoard("touch " + std::to_string(x) + " " + std::to_string(1920 - y) + "\nwait 1\nlook\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("row 2 |  2,0   --  1,1"), std::string::npos) << r.output;
}
