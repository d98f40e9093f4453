#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/Routine.h"

namespace zq {
template <class T> class TypeInfo;
}

// One tile of a sliding puzzle, a child of the board (ST_PuzzleDisplay) that made it. The tile
// glides to TargetPosition; the board decides where that is when the tile is asked to move.
class ST_PuzzleTile : public zq::Component
{
public:
    zq::Vec3 TargetPosition{0, 0, 0}; // local position, relative to the board object
    bool Active = true;               // false for the empty tile only
    bool CorrectLocation = false;     // in its home cell when it last came to rest
    zq::Vec2 ArrayLocation{0, 0};     // home cell (column, row)
    zq::Vec2 GridLocation{0, 0};      // current cell (column, row)

    // Every call starts a further run: several runs may pull one tile, each by the same fraction
    // of what is left, and each notes where the tile came to rest.
    zq::Routine UpdatePosition();
    // A move asked for by the shuffle; the player's touch does the same.
    void ExecuteAdditionalMove();

    void awake() override;
    void onTouchDown() override;

    static void describe(zq::TypeInfo<ST_PuzzleTile>& t);
};

// Whether two vectors count as equal for the puzzle: squared distance below 1e-5 squared in
// single precision (9.99999944e-11), the engine's usual tolerance for positions.
bool puzzleSame(zq::Vec3 a, zq::Vec3 b);
bool puzzleSame(zq::Vec2 a, zq::Vec2 b);
