/*
 * Moves one tile towards its target a little each frame and, once it rests, notes whether it is
 * home. A touch or the shuffle calls ExecuteAdditionalMove, which gets the new target from the
 * parent board and starts UpdatePosition. The board writes the tile's cells and target directly.
 */
#include "puzzle/ST_PuzzleTile.h"

#include "platform/scene/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/media/Renderer.h"
#include "platform/scene/Require.h"
#include "platform/scene/Transform.h"
#include "puzzle/ST_PuzzleDisplay.h"

#include <algorithm>

using namespace zq;

namespace {

// A distance, so it is squared before being compared with the squared lengths below.
constexpr float kEpsilon = 1e-5f;

} // namespace

bool puzzleSame(Vec3 a, Vec3 b)
{
    Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < kEpsilon * kEpsilon;
}

// Cells hold whole numbers, so two different cells are at least 1 apart and cannot pass as equal.
bool puzzleSame(Vec2 a, Vec2 b)
{
    Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < kEpsilon * kEpsilon;
}

void ST_PuzzleTile::awake()
{
    // Aiming at its own position keeps the tile still until a board gives it another target.
    TargetPosition = transform().localPosition();
    startRoutine("UpdatePosition");
}

Routine ST_PuzzleTile::UpdatePosition()
{
    // TargetPosition is read afresh each frame, so a new target redirects a move in flight.
    while (!puzzleSame(transform().localPosition(), TargetPosition)) {
        // A 0.02 s frame covers a fifth of the remaining way; from 0.1 s on the clamp gives 1, so
        // a slow frame lands on the target and does not overshoot.
        float t = std::clamp(static_cast<float>(engine().deltaTime()) * 10.0f, 0.0f, 1.0f);
        Vec3 p = transform().localPosition();
        transform().setLocalPosition(p + (TargetPosition - p) * t);
        co_await nextFrame();
    }
    CorrectLocation = puzzleSame(ArrayLocation, GridLocation);
    if (!Active) {
        // The empty cell: nothing to see and nothing to touch once it is at rest.
        requireComponent<Renderer>(gameObject(), "the renderer").setEnabled(false);
        requireComponent<Collider>(gameObject(), "the collider").setEnabled(false);
    }
    co_await nextFrame();
}

void ST_PuzzleTile::ExecuteAdditionalMove()
{
    GameObject& board = require(gameObject().parent(), "the parent of " + gameObject().path());
    // The board has already swapped the cells when this returns, so only the position is left to
    // catch up.
    TargetPosition =
        requireComponent<ST_PuzzleDisplay>(board, "the ST_PuzzleDisplay").GetTargetLocation(*this);
    startRoutine("UpdatePosition");
}

void ST_PuzzleTile::onTouchDown()
{
    ExecuteAdditionalMove();
}

void ST_PuzzleTile::describe(TypeInfo<ST_PuzzleTile>& t)
{
    t.doc("One tile of a sliding puzzle, a child of the board (ST_PuzzleDisplay) that made it.");
    t.field("TargetPosition", &ST_PuzzleTile::TargetPosition)
        .doc("The local position (relative to the board object) that the tile moves to.").state()
        .field("Active", &ST_PuzzleTile::Active)
        .doc("False for the empty tile only.").state()
        .field("CorrectLocation", &ST_PuzzleTile::CorrectLocation)
        .doc("Whether the tile was in its home cell when it last came to rest.").state()
        .field("ArrayLocation", &ST_PuzzleTile::ArrayLocation)
        .doc("Home cell (column, row), whole numbers stored as floats.").state()
        .field("GridLocation", &ST_PuzzleTile::GridLocation)
        .doc("Current cell (column, row), whole numbers stored as floats.").state()
        .method("ExecuteAdditionalMove", &ST_PuzzleTile::ExecuteAdditionalMove)
        .routine("UpdatePosition", &ST_PuzzleTile::UpdatePosition);
}
