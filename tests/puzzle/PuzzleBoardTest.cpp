// The sliding puzzle board: layout to the float, the shuffle's fixed arrangement and timing, the
// player's moves, the per-frame move and completion.

#include "game/GameTypes.h"
#include "platform/scene/Collider.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ui/Input.h"
#include "puzzle/ST_PuzzleDisplay.h"
#include "puzzle/ST_PuzzleTile.h"
#include "tests/helpers/PuzzleSolver.h"
#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zq;
using namespace zq::test;

namespace {

// A board template with a tile template (a flat tile with a renderer and a collider), made into
// the scene by make().
struct BoardWorld
{
    explicit BoardWorld(int fps = 30, int width = 3, int height = 3) : world(fps)
    {
        registerGameTypes(world.registry());
        installUi(world.engine());
        tile = std::make_unique<GameObject>("Tile");
        tile->addComponent<ST_PuzzleTile>();
        tile->addComponent<MeshRenderer>();
        tile->addComponent<Collider>().setSize({10, 0.2f, 10});
        board = std::make_unique<GameObject>("Board");
        auto& d = board->addComponent<ST_PuzzleDisplay>();
        d.Width = width;
        d.Height = height;
        d.Tile = tile.get();
        d.PuzzleImage = std::make_shared<Texture>("picture", 3, 3, std::vector<std::uint8_t>(36, 200));
        d.PuzzleShader = std::make_shared<Shader>("Unlit/Texture");
    }

    ST_PuzzleDisplay& make() { return *world.scene().instantiate(*board).getComponent<ST_PuzzleDisplay>(); }

    // For each cell, the home cell of the tile in it.
    static PuzzleArrangement arrangement(const ST_PuzzleDisplay& d)
    {
        PuzzleArrangement a{d.columns(), d.rows(), {}, 0};
        for (int row = 0; row < d.rows(); ++row)
            for (int column = 0; column < d.columns(); ++column) {
                const ST_PuzzleTile* t = d.tileInCell(column, row);
                int home = static_cast<int>(t->ArrayLocation.x + t->ArrayLocation.y * float(d.columns()));
                a.homeInCell.push_back(home);
                if (!t->Active)
                    a.emptyHome = home;
            }
        return a;
    }

    void touch(const ST_PuzzleDisplay& d, int column, int row)
    {
        Input::of(world.engine()).touchObject(d.tileInCell(column, row)->gameObject());
        world.step();
    }

    bool atRest(const ST_PuzzleDisplay& d)
    {
        for (int i = 0; i < d.columns(); ++i)
            for (int j = 0; j < d.rows(); ++j)
                if (ST_PuzzleTile* t = d.tileFromHome(i, j);
                    !puzzleSame(t->transform().localPosition(), t->TargetPosition))
                    return false;
        return true;
    }

    int logCount(const std::string& text)
    {
        auto lines = world.logLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }

    TestScene world;
    std::unique_ptr<GameObject> tile, board;
};

// Home cells written column + row * 3.
int home(int column, int row)
{
    return column + row * 3;
}

std::vector<int> solvedBoard()
{
    return {0, 1, 2, 3, 4, 5, 6, 7, 8};
}

} // namespace

TEST(PuzzleBoard, TilesAreLaidOutCentredWithTheirOwnPartOfThePicture)
{
    BoardWorld w;
    ST_PuzzleDisplay& d = w.make();
    EXPECT_TRUE(d.Ready);
    EXPECT_EQ(w.tile->transform().localScale(), Vec3(1.0f / 3, 1, 1.0f / 3))
        << "the template itself is scaled";
    ASSERT_EQ(d.gameObject().childCount(), 9);
    const float at[] = {-3.4999998f, 0.0f, 3.5000005f};
    std::set<const Material*> materials;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE("tile " + std::to_string(i) + "," + std::to_string(j));
            ST_PuzzleTile& t = *d.tileFromHome(i, j);
            EXPECT_EQ(&t.gameObject().parent()->transform(), &d.transform());
            EXPECT_EQ(t.TargetPosition, Vec3(at[i], 0, at[j]));
            EXPECT_EQ(t.ArrayLocation, Vec2(float(i), float(j)));
            EXPECT_EQ(t.GridLocation, Vec2(float(i), float(j)));
            EXPECT_EQ(t.transform().localScale(), Vec3(1.0f / 3, 1, 1.0f / 3));
            EXPECT_LT(Quat::angle(t.transform().rotation(), Quat::euler(90, -180, 0)), 0.01f);
            const auto& m = t.getComponent<Renderer>()->material();
            ASSERT_TRUE(m);
            materials.insert(m.get());
            EXPECT_EQ(m->mainTexture, d.PuzzleImage);
            EXPECT_EQ(m->shader, d.PuzzleShader);
            EXPECT_EQ(m->mainTextureOffset, Vec2((1.0f / 3) * float(i), (1.0f / 3) * float(j)));
            EXPECT_EQ(m->mainTextureScale, Vec2(1.0f / 3, 1.0f / 3));
        }
    }
    EXPECT_EQ(materials.size(), 9u) << "every tile has a material of its own";
    // Created at the origin, each tile flies to its home position.
    EXPECT_TRUE(w.world.stepUntil([&] { return w.atRest(d); }, 45));
    EXPECT_TRUE(w.world.errorLines().empty());
}

TEST(PuzzleBoard, AMoveCoversTenTimesTheFrameTimeOfTheWayLeft)
{
    struct Case
    {
        int fps;
        float fraction; // of the way covered in the first frame
    } cases[] = {{30, 1.0f / 3}, {20, 0.5f}, {10, 1.0f}, {5, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps");
        BoardWorld w(c.fps);
        ST_PuzzleDisplay& d = w.make();
        ST_PuzzleTile& corner = *d.tileFromHome(2, 2);
        w.world.step();
        Vec3 p = corner.transform().localPosition(), target = corner.TargetPosition;
        EXPECT_NEAR(p.x, target.x * c.fraction, 1e-5f);
        EXPECT_NEAR(p.z, target.z * c.fraction, 1e-5f);
    }
}

TEST(PuzzleBoard, TheShuffleOfADefaultBoardAlwaysEndsInTheSameArrangement)
{
    BoardWorld w;
    ST_PuzzleDisplay& d = w.make();
    ST_PuzzleTile& first = *d.tileFromHome(0, 0);
    // The empty tile is chosen after a second (the board was made before the first frame, at
    // time 0), while it is still flying home; it is seen until it comes to rest there.
    int frames = 0;
    for (; first.Active && frames < 100; ++frames)
        w.world.step();
    EXPECT_EQ(frames, 31);
    EXPECT_TRUE(first.getComponent<Renderer>()->enabled());
    EXPECT_FALSE(puzzleSame(first.transform().localPosition(), first.TargetPosition));
    for (frames = 0; first.getComponent<Renderer>()->enabled() && frames < 100; ++frames)
        w.world.step();
    EXPECT_TRUE(puzzleSame(first.transform().localPosition(), first.TargetPosition));
    EXPECT_FALSE(first.getComponent<Collider>()->enabled());
    EXPECT_EQ(BoardWorld::arrangement(d).homeInCell, solvedBoard()) << "before the first shuffle move";

    // One shuffle call a frame at 30 fps: count the calls that move a tile.
    int moves = 0;
    PuzzleArrangement before = BoardWorld::arrangement(d);
    while (d.shuffling()) {
        w.world.step();
        PuzzleArrangement now = BoardWorld::arrangement(d);
        moves += now.homeInCell != before.homeInCell;
        before = now;
    }
    EXPECT_EQ(moves, 36);
    ASSERT_TRUE(w.world.stepUntil([&] { return w.atRest(d); }, 60));
    w.world.step(2);

    // Rows from the top, columns from the left.
    const std::vector<int> expected = {home(0, 2), home(1, 0), home(1, 2),  // row 0
                                       home(0, 1), home(2, 1), home(2, 2),  // row 1
                                       home(0, 0), home(2, 0), home(1, 1)}; // row 2
    EXPECT_EQ(BoardWorld::arrangement(d).homeInCell, expected);
    ST_PuzzleTile* empty = d.tileInCell(0, 2);
    ASSERT_EQ(empty, &first);
    EXPECT_FALSE(first.getComponent<Renderer>()->enabled());
    EXPECT_FALSE(first.getComponent<Collider>()->enabled());
    int away = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            ST_PuzzleTile& t = *d.tileFromHome(i, j);
            away += !t.CorrectLocation;
            // At rest in the home position of the cell it is in now.
            const float at[] = {-3.4999998f, 0.0f, 3.5000005f};
            EXPECT_EQ(t.TargetPosition, Vec3(at[int(t.GridLocation.x)], 0, at[int(t.GridLocation.y)]));
            EXPECT_TRUE(puzzleSame(t.transform().localPosition(), t.TargetPosition));
            if (&t != &first) {
                EXPECT_TRUE(t.getComponent<Renderer>()->enabled());
                EXPECT_TRUE(t.getComponent<Collider>()->enabled());
            }
        }
    EXPECT_EQ(away, 7);
    EXPECT_FALSE(d.Complete);
    EXPECT_EQ(w.logCount("Puzzle Complete!"), 0);
    EXPECT_TRUE(w.world.errorLines().empty());
}

TEST(PuzzleBoard, OnlyATileNextToTheEmptyCellMovesWhenTouched)
{
    BoardWorld w;
    ST_PuzzleDisplay& d = w.make();
    ASSERT_TRUE(w.world.stepUntil([&] { return !d.shuffling() && w.atRest(d); }, 600));
    const PuzzleArrangement shuffled = BoardWorld::arrangement(d);
    ST_PuzzleTile& empty = *d.tileInCell(0, 2);

    // Diagonal to the empty cell, far from it: nothing changes.
    for (auto [column, row] : {std::pair{1, 1}, std::pair{2, 0}}) {
        SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
        w.touch(d, column, row);
        EXPECT_EQ(BoardWorld::arrangement(d).homeInCell, shuffled.homeInCell);
    }
    // The tile right of it swaps with it: the tile glides over, the empty one takes its place.
    ST_PuzzleTile& moved = *d.tileInCell(1, 2);
    const Vec3 from = moved.TargetPosition, to = empty.TargetPosition;
    w.touch(d, 1, 2);
    EXPECT_EQ(d.tileInCell(0, 2), &moved);
    EXPECT_EQ(d.tileInCell(1, 2), &empty);
    EXPECT_EQ(moved.TargetPosition, to);
    EXPECT_EQ(empty.TargetPosition, from);
    EXPECT_FALSE(puzzleSame(moved.transform().localPosition(), to)) << "it glides, it does not jump";
    ASSERT_TRUE(w.world.stepUntil([&] { return w.atRest(d); }, 60));
    EXPECT_FALSE(empty.getComponent<Renderer>()->enabled()) << "the empty tile is back out of sight";
    EXPECT_TRUE(w.world.errorLines().empty());
}

TEST(PuzzleBoard, SolvedByThePlayerItIsCompleteOnceAndSaysSoOneFrameLater)
{
    BoardWorld w;
    ST_PuzzleDisplay& d = w.make();
    ASSERT_TRUE(w.world.stepUntil([&] { return !d.shuffling() && w.atRest(d); }, 600));
    auto taps = solvePuzzle(BoardWorld::arrangement(d));
    ASSERT_FALSE(taps.empty());
    for (auto [column, row] : taps) {
        w.touch(d, column, row);
        EXPECT_FALSE(d.Complete) << "not before the last move";
    }
    // The last tile still glides home; the board counts it once it has come to rest.
    int frames = 0;
    while (!d.Complete && frames < 90) {
        w.world.step();
        ++frames;
    }
    ASSERT_TRUE(d.Complete);
    EXPECT_TRUE(w.atRest(d));
    EXPECT_GT(frames, 1);
    EXPECT_EQ(w.logCount("Puzzle Complete!"), 0);
    w.world.step();
    EXPECT_EQ(w.logCount("Puzzle Complete!"), 1);
    // Moves are still accepted; the line is not written again.
    w.touch(d, 0, 1);
    w.world.step(60);
    EXPECT_TRUE(d.Complete);
    EXPECT_EQ(w.logCount("Puzzle Complete!"), 1);
    EXPECT_TRUE(w.world.errorLines().empty());
}

TEST(PuzzleBoard, ABoardWithoutCellsIsReadyButNeverShufflesOrCompletes)
{
    BoardWorld w(30, 0, 3);
    ST_PuzzleDisplay& d = w.make();
    EXPECT_TRUE(d.Ready);
    EXPECT_EQ(d.gameObject().childCount(), 0);
    w.world.engine().runFor(3);
    EXPECT_FALSE(d.shuffling());
    EXPECT_FALSE(d.Complete);
    ASSERT_EQ(w.world.errorLines().size(), 1u) << "the shuffle ends where it takes the empty tile";
    EXPECT_NE(w.world.errorLines()[0].find("IndexOutOfRange"), std::string::npos) << w.world.errorLines()[0];
}
