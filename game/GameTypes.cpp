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
    registerQuestTypes(r);
    registerStepTypes(r);
    registerScreenTypes(r);
    registerInfoScreenTypes(r);
    registerTimerTypes(r);
    registerDeviceTypes(r);
    registerContentTypes(r);
    registerPuzzleTypes(r);
    registerMapTypes(r);
    registerEditorTypes(r);
}
