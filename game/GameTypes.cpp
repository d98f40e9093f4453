/*
 * Registers the game's types group by group. setFeature is called before the register calls it
 * covers, and its name holds until the next one is set, so a new register call has to stand under
 * the name it belongs to; "screens" covers two calls. The last call ends the final group.
 */
#include "game/GameTypes.h"

#include "content/ContentTypes.h"
#include "device/DeviceTypes.h"
#include "editor/EditorTypes.h"
#include "map/MapTypes.h"
#include "platform/scene/Registry.h"
#include "puzzle/PuzzleTypes.h"
#include "quest/QuestTypes.h"
#include "screens/InfoScreenTypes.h"
#include "screens/ScreenTypes.h"
#include "steps/StepTypes.h"
#include "timers/TimerTypes.h"

void registerGameTypes(zq::Registry& r)
{
    // Each folder's types, named after the feature they make up (the reference groups them so).
    r.setFeature("quest flow");
    registerQuestTypes(r);
    r.setFeature("steps");
    registerStepTypes(r);
    r.setFeature("screens");
    registerScreenTypes(r);
    registerInfoScreenTypes(r);
    r.setFeature("countdowns");
    registerTimerTypes(r);
    r.setFeature("device");
    registerDeviceTypes(r);
    r.setFeature("content");
    registerContentTypes(r);
    r.setFeature("puzzle");
    registerPuzzleTypes(r);
    r.setFeature("map");
    registerMapTypes(r);
    r.setFeature("editor and upload");
    registerEditorTypes(r);
    r.setFeature("");
}
