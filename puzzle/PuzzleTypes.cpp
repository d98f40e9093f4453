/*
 * Registers the sliding puzzle's three component types with the registry passed in, each under the
 * name of its class.
 */
#include "puzzle/PuzzleTypes.h"

#include "platform/scene/Registry.h"
#include "puzzle/PuzzleQuest.h"
#include "puzzle/ST_PuzzleDisplay.h"
#include "puzzle/ST_PuzzleTile.h"

using namespace zq;

void registerPuzzleTypes(Registry& r)
{
    r.component<ST_PuzzleTile, Component>("ST_PuzzleTile");
    r.component<ST_PuzzleDisplay, Component>("ST_PuzzleDisplay");
    r.component<PuzzleQuest, Component>("PuzzleQuest");
}
