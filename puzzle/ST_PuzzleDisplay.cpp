/*
 * Builds a grid of picture tiles, shuffles it by moving tiles into the one empty cell, then
 * watches for every tile to be home. Enabling the component creates the tiles and starts
 * JugglePuzzle, which starts CheckForComplete once it is through. A tile asks GetTargetLocation
 * for a move; that swaps its cell with the empty tile's, and both tiles then glide by their own
 * routine. TileDisplayArray stays indexed by home cell throughout, so a tile's present cell is
 * known only from its GridLocation.
 */
#include "puzzle/ST_PuzzleDisplay.h"

#include "platform/scene/Engine.h"
#include "platform/core/List.h"
#include "platform/assets/Material.h"
#include "platform/scene/Registry.h"
#include "platform/media/Renderer.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "puzzle/ST_PuzzleTile.h"

#include <string>

using namespace zq;

void ST_PuzzleDisplay::onEnable()
{
    // The tiles must exist before the shuffle starts, since it looks them up by home cell.
    CreatePuzzleTiles();
    shuffle_ = startRoutine("JugglePuzzle");
}

GameObject& ST_PuzzleDisplay::tileObject(int column, int row) const
{
    // Column and row are checked separately because a bad row can still give a valid slot: with 3
    // rows, (0, 3) would yield 3, the slot of (1, 0).
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
        throw IndexOutOfRange("tile [" + std::to_string(column) + ", " + std::to_string(row) +
                              "] is outside the " + std::to_string(columns_) + " x " + std::to_string(rows_) +
                              " board");
    return TileDisplayArray[static_cast<size_t>(column * rows_ + row)].deref();
}

ST_PuzzleTile& ST_PuzzleDisplay::tile(int column, int row) const
{
    return requireComponent<ST_PuzzleTile>(tileObject(column, row), "the ST_PuzzleTile");
}

ST_PuzzleTile* ST_PuzzleDisplay::tileFromHome(int column, int row) const
{
    // Unlike tileObject, a cell off the board gives null here instead of an exception.
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
        return nullptr;
    GameObject* g = TileDisplayArray[static_cast<size_t>(column * rows_ + row)].get();
    return g ? g->getComponent<ST_PuzzleTile>() : nullptr;
}

ST_PuzzleTile* ST_PuzzleDisplay::tileInCell(int column, int row) const
{
    // Moves never reorder the array, so finding who is in a cell means comparing every tile's
    // GridLocation.
    for (int i = 0; i < columns_; ++i)
        for (int j = 0; j < rows_; ++j)
            if (ST_PuzzleTile* t = tileFromHome(i, j);
                t && puzzleSame(t->GridLocation, Vec2(float(column), float(row))))
                return t;
    return nullptr;
}

void ST_PuzzleDisplay::CreatePuzzleTiles()
{
    // Checked before the casts below, which would turn a negative size into a huge count.
    if (Width < 0 || Height < 0)
        throw IndexOutOfRange("a board of " + std::to_string(Width) + " x " + std::to_string(Height) +
                              " tiles");
    TileDisplayArray.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), nullptr);
    // Indexing uses these copies, so the slots stay right even if Width or Height is changed after
    // the build.
    columns_ = Width;
    rows_ = Height;
    Scale = Vec3(1.0f / float(Width), 1.0f, 1.0f / float(Height));
    GameObject& tileTemplate = Tile.deref();
    // The scale goes on the template itself, so this has to come before the instantiate calls.
    tileTemplate.transform().setLocalScale(Scale);
    Scene& here = require(scene(), "the scene of " + gameObject().path());
    // With the defaults the pitch is 10.5, so three columns get x = -3.5, 0 and 3.5: for column 0,
    // (0.5 / 3 - 0.5) * 10.5.
    const float pitch = SeperationBetweenTiles + 10.0f;
    for (int j = Height - 1; j >= 0; --j) {
        for (int i = 0; i < Width; ++i) {
            // Centred on this object's origin; each product rounded to single precision in turn.
            float x = ((float(i) + 0.5f) * Scale.x - float(Width) * 0.5f * Scale.x) * pitch;
            float z = ((float(j) + 0.5f) * Scale.z - Scale.z * float(Height) * 0.5f) * pitch;
            Position = Vec3(x, 0.0f, z);
            GameObject& made = here.instantiate(tileTemplate, Vec3(0, 0, 0), Quat::euler(90, -180, 0));
            TileDisplayArray[static_cast<size_t>(i * rows_ + j)] = &made;
            made.setParent(&gameObject(), true);
            ST_PuzzleTile& t = requireComponent<ST_PuzzleTile>(made, "the ST_PuzzleTile");
            // Home and current cell start out equal; from here on only GridLocation changes, in
            // GetTargetLocation.
            t.ArrayLocation = Vec2(float(i), float(j));
            t.GridLocation = Vec2(float(i), float(j));
            // Replaces the target that awake() takes from the tile's own position, so the tile
            // glides from where it was made to its cell.
            t.TargetPosition = Position;
            t.startRoutine("UpdatePosition");
            // A material of its own per tile, showing its part of the picture.
            auto material = std::make_shared<Material>();
            material->shader = PuzzleShader;
            material->mainTexture = PuzzleImage;
            // On a 3 x 3 board tile (1, 2) starts at (1/3, 2/3) of the picture and shows a third
            // of it each way.
            material->mainTextureOffset =
                Vec2((1.0f / float(Width)) * float(i), (1.0f / float(Height)) * float(j));
            material->mainTextureScale = Vec2(1.0f / float(Width), 1.0f / float(Height));
            requireComponent<Renderer>(made, "the renderer").setMaterial(std::move(material));
        }
    }
    // PuzzleQuest waits for this flag before it hangs the board below itself.
    Ready = true;
}

// Swaps the cells of thisTile and the empty tile, but leaves thisTile.TargetPosition to the
// caller, which must store the result there; otherwise both tiles would head for the same place.
// Without an empty neighbour nothing changes and the tile's present target comes back.
Vec3 ST_PuzzleDisplay::GetTargetLocation(ST_PuzzleTile& thisTile)
{
    ST_PuzzleTile& partner = CheckIfWeCanMove(static_cast<int>(thisTile.GridLocation.x),
                                              static_cast<int>(thisTile.GridLocation.y), thisTile);
    if (&partner == &thisTile)
        return thisTile.TargetPosition;
    // The two swap cells; the empty tile slides, unseen, to where thisTile was.
    Vec3 partnerTarget = partner.TargetPosition;
    Vec2 thisCell = thisTile.GridLocation;
    thisTile.GridLocation = partner.GridLocation;
    partner.TargetPosition = thisTile.TargetPosition;
    // The empty tile needs a run of its own: it moves the tile, refreshes its CorrectLocation,
    // which the completion check also reads, and hides it.
    partner.startRoutine("UpdatePosition");
    partner.GridLocation = thisCell;
    return partnerTarget;
}

// Getting thisTile itself back, compared by address, means that no move is possible. At most one
// tile is inactive, so at most one probe can succeed and their order does not affect the result.
ST_PuzzleTile& ST_PuzzleDisplay::CheckIfWeCanMove(int Xpos, int Ypos, ST_PuzzleTile& thisTile)
{
    if (ST_PuzzleTile& t = CheckMoveLeft(Xpos, Ypos, thisTile); &t != &thisTile)
        return t;
    if (ST_PuzzleTile& t = CheckMoveRight(Xpos, Ypos, thisTile); &t != &thisTile)
        return t;
    if (ST_PuzzleTile& t = CheckMoveDown(Xpos, Ypos, thisTile); &t != &thisTile)
        return t;
    if (ST_PuzzleTile& t = CheckMoveUp(Xpos, Ypos, thisTile); &t != &thisTile)
        return t;
    return thisTile;
}

ST_PuzzleTile& ST_PuzzleDisplay::CheckMoveLeft(int Xpos, int Ypos, ST_PuzzleTile& thisTile)
{
    // In column 0 there is no cell to the left, so the answer is "no move"; the other three probes
    // treat their own edges alike.
    return Xpos - 1 >= 0 ? GetTileAtThisGridLocation(Xpos - 1, Ypos, thisTile) : thisTile;
}

ST_PuzzleTile& ST_PuzzleDisplay::CheckMoveRight(int Xpos, int Ypos, ST_PuzzleTile& thisTile)
{
    return Xpos + 1 < Width ? GetTileAtThisGridLocation(Xpos + 1, Ypos, thisTile) : thisTile;
}

ST_PuzzleTile& ST_PuzzleDisplay::CheckMoveDown(int Xpos, int Ypos, ST_PuzzleTile& thisTile)
{
    return Ypos - 1 >= 0 ? GetTileAtThisGridLocation(Xpos, Ypos - 1, thisTile) : thisTile;
}

ST_PuzzleTile& ST_PuzzleDisplay::CheckMoveUp(int Xpos, int Ypos, ST_PuzzleTile& thisTile)
{
    return Ypos + 1 < Height ? GetTileAtThisGridLocation(Xpos, Ypos + 1, thisTile) : thisTile;
}

ST_PuzzleTile& ST_PuzzleDisplay::GetTileAtThisGridLocation(int x, int y, ST_PuzzleTile& thisTile)
{
    const Vec2 cell{float(x), float(y)};
    // Searches by current cell, not by slot. A tile that is still Active blocks the cell, so until
    // the shuffle clears one flag no tile can move.
    for (int j = Height - 1; j >= 0; --j)
        for (int i = 0; i < Width; ++i)
            if (ST_PuzzleTile& t = tile(i, j); puzzleSame(t.GridLocation, cell) && !t.Active)
                return t;
    return thisTile;
}

Routine ST_PuzzleDisplay::JugglePuzzle()
{
    co_await waitForSeconds(1);
    // Clearing the flag hides nothing by itself; renderer and collider go off when a run of
    // UpdatePosition ends with the flag cleared.
    tile(0, 0).Active = false;
    co_await waitForSeconds(1);
    // Only legal moves, always in the same order: the board stays solvable and a board of a
    // given size always starts from the same arrangement.
    for (int pass = 0; pass < 20; ++pass) {
        for (int j = 0; j < Height; ++j) {
            for (int i = 0; i < Width; ++i) {
                // Tiles are asked by home cell, and those not beside the gap stay put. In the
                // first pass on a 3 x 3 board (1, 0), (2, 0), (2, 1) and (2, 2) move in turn,
                // taking the gap from (0, 0) to (2, 2).
                tile(i, j).ExecuteAdditionalMove();
                // The cells are already swapped at this point, so the next tile can be asked while
                // earlier ones still glide.
                co_await waitForSeconds(0.02);
            }
        }
    }
    // Started only after the shuffle, because the untouched board, with every tile at home, would
    // count as complete.
    startRoutine("CheckForComplete");
    co_await nextFrame();
}

Routine ST_PuzzleDisplay::CheckForComplete()
{
    while (!Complete) {
        // Assumed true until a tile says otherwise. Nothing suspends before the scan ends, so
        // other code run by the frame loop does not see the provisional value.
        Complete = true;
        for (int j = Height - 1; j >= 0; --j)
            for (int i = 0; i < Width; ++i)
                if (!tile(i, j).CorrectLocation)
                    Complete = false;
        co_await nextFrame();
    }
    engine().log().info("Puzzle Complete!");
    co_await nextFrame();
}

// The two routine names registered here are the strings given to startRoutine, so a rename has to
// be made in both places.
void ST_PuzzleDisplay::describe(TypeInfo<ST_PuzzleDisplay>& t)
{
    t.doc("A sliding-tile puzzle in the 3D scene: cuts PuzzleImage into Width x Height tiles laid out below "
          "this object, makes the tile of cell (0, 0) the empty cell, shuffles by legal moves of its own and "
          "raises Complete once every tile is back in its home cell.");
    t.field("Ready", &ST_PuzzleDisplay::Ready)
        .doc("Set to true when all tiles have been created.").state()
        .field("PuzzleImage", &ST_PuzzleDisplay::PuzzleImage)
        .doc("The picture that the tiles show.")
        .field("Height", &ST_PuzzleDisplay::Height)
        .doc("Number of rows.")
        .field("Width", &ST_PuzzleDisplay::Width)
        .doc("Number of columns.")
        .field("PuzzleScale", &ST_PuzzleDisplay::PuzzleScale)
        .doc("Scene setting; the layout does not read it.")
        .field("PuzzlePosition", &ST_PuzzleDisplay::PuzzlePosition)
        .doc("Scene setting; the layout does not read it.")
        .field("SeperationBetweenTiles", &ST_PuzzleDisplay::SeperationBetweenTiles)
        .doc("Widens the spacing of the cells on the board.")
        .field("Tile", &ST_PuzzleDisplay::Tile)
        .doc("Template from which every tile is created.")
        .field("PuzzleShader", &ST_PuzzleDisplay::PuzzleShader)
        .doc("Shader of each tile's own material.")
        .field("Complete", &ST_PuzzleDisplay::Complete)
        .doc("True once the completion routine has found every tile in its home cell.").state()
        .routine("JugglePuzzle", &ST_PuzzleDisplay::JugglePuzzle)
        .routine("CheckForComplete", &ST_PuzzleDisplay::CheckForComplete);
}
