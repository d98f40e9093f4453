#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/assets/Shader.h"
#include "platform/scene/TemplateRef.h"
#include "platform/assets/Texture.h"

#include <memory>
#include <vector>

namespace zq {
template <class T> class TypeInfo;
}

class ST_PuzzleTile;

// A sliding-tile puzzle in the 3D scene: cuts PuzzleImage into Width x Height tiles laid out below
// this object, makes the tile of cell (0, 0) the empty cell, shuffles by legal moves of its own and
// raises Complete once every tile is back in its home cell. Cells are (column, row); left and
// right are column -1 and +1, down and up row -1 and +1.
class ST_PuzzleDisplay : public zq::Component
{
public:
    bool Ready = false; // all tiles have been made
    std::shared_ptr<const zq::Texture> PuzzleImage;
    int Height = 3;
    int Width = 3;
    zq::Vec3 PuzzleScale{1, 1, 1};    // settable in the scene; the layout does not read it
    zq::Vec3 PuzzlePosition{0, 0, 0}; // settable in the scene; the layout does not read it
    float SeperationBetweenTiles = 0.5f;
    zq::TemplateRef<zq::GameObject> Tile; // every tile is made from it
    std::shared_ptr<const zq::Shader> PuzzleShader;
    bool Complete = false; // set by the completion routine once every tile is home

    void onEnable() override;

    // Moves thisTile if it shares an edge with the empty cell (the empty tile takes its place)
    // and returns where thisTile must go.
    zq::Vec3 GetTargetLocation(ST_PuzzleTile& thisTile);
    // The empty tile when it lies next to (Xpos, Ypos), probing left, right, down, up; else thisTile.
    ST_PuzzleTile& CheckIfWeCanMove(int Xpos, int Ypos, ST_PuzzleTile& thisTile);
    ST_PuzzleTile& CheckMoveLeft(int Xpos, int Ypos, ST_PuzzleTile& thisTile);
    ST_PuzzleTile& CheckMoveRight(int Xpos, int Ypos, ST_PuzzleTile& thisTile);
    ST_PuzzleTile& CheckMoveDown(int Xpos, int Ypos, ST_PuzzleTile& thisTile);
    ST_PuzzleTile& CheckMoveUp(int Xpos, int Ypos, ST_PuzzleTile& thisTile);
    // The empty tile if it is in cell (x, y) now; else thisTile.
    ST_PuzzleTile& GetTileAtThisGridLocation(int x, int y, ST_PuzzleTile& thisTile);

    zq::Routine JugglePuzzle();
    zq::Routine CheckForComplete();

    // For the runner and tests: the size of the set of tiles built last, the tile created in a
    // home cell and the tile now in a cell (null when there is none).
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    ST_PuzzleTile* tileFromHome(int column, int row) const;
    ST_PuzzleTile* tileInCell(int column, int row) const;
    bool shuffling() const { return !shuffle_.done(); }

    static void describe(zq::TypeInfo<ST_PuzzleDisplay>& t);

private:
    void CreatePuzzleTiles();
    // TileDisplayArray[column, row]: the tile made in that cell, wherever it is now. A bad
    // index ends the caller, as for any list.
    zq::GameObject& tileObject(int column, int row) const;
    ST_PuzzleTile& tile(int column, int row) const;

    std::vector<zq::Ref<zq::GameObject>> TileDisplayArray; // column-major, columns_ x rows_
    int columns_ = 0, rows_ = 0;
    zq::Vec3 Scale{1, 1, 1};
    zq::Vec3 Position{0, 0, 0};
    zq::RoutineHandle shuffle_;
};
