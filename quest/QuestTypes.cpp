/*
 * Makes the quest components and the tracking filter known to the registry under fixed names. A
 * component with no describe of its own, such as LoadIT or iInfo, gets its doc text here instead.
 */
#include "quest/QuestTypes.h"

#include "platform/scene/Registry.h"
#include "quest/GameflowController.h"
#include "quest/GoalsActor.h"
#include "quest/GoalsController.h"
#include "quest/ImageTargetManager.h"
#include "quest/LoadIT.h"
#include "quest/QuestManager.h"
#include "quest/ScanController.h"
#include "quest/Target.h"
#include "quest/iAsk.h"
#include "quest/iInfo.h"
#include "quest/iQuest.h"
#include "quest/iRiddle.h"
#include "quest/questARinstance.h"

using namespace zq;

void registerQuestTypes(Registry& r)
{
    using Filter = Zandor::iQuest::TrackingStatusFilter;
    // The values are listed by hand, so an enumerator added to TrackingStatusFilter has to be
    // added here too. The cast ties each name to its enumerator: "Tracked_ExtendedTracked" gives
    // 1.
    r.enumeration<Filter>(
        "TrackingStatusFilter",
        {{"Tracked", int(Filter::Tracked)},
         {"Tracked_ExtendedTracked", int(Filter::Tracked_ExtendedTracked)},
         {"Tracked_ExtendedTracked_Limited", int(Filter::Tracked_ExtendedTracked_Limited)}});
    r.component<Zandor::iQuest, Component>("iQuest");
    r.component<iRiddle, Component>("iRiddle").doc =
        "A marker that step templates may carry; nothing looks it up.";
    r.component<iAsk, Component>("iAsk").doc = "A marker that step templates may carry; nothing looks it up.";
    r.component<iInfo, Component>("iInfo").doc =
        "A marker that step templates may carry; nothing looks it up.";
    r.component<questARinstance, Component>("questARinstance").doc =
        "Carried by scene objects of step templates; it holds nothing and does nothing.";
    r.component<Zandor::GameflowController, Component>("GameflowController");
    // With no describe, LoadIT exposes no fields here; its dataset is made at run time and has no
    // place in a scene.
    r.component<LoadIT, Component>("LoadIT").doc =
        "Makes the current step's sign trackable: keeps the one runtime dataset and, for every step, "
        "replaces its single image target by one made from the step's recognition picture, with an instance "
        "of the step template under it.";
    // From here on each type documents itself in its describe, so the type and its name are
    // enough.
    r.component<ImageTargetManager, Component>("ImageTargetManager");
    r.component<Zandor::QuestManager, Component>("QuestManager");
    r.component<Zandor::ScanController, Component>("ScanController");
    r.component<Target, Component>("Target");
    r.component<GoalsController, Component>("GoalsController");
    r.component<GoalsActor, Component>("GoalsActor");
}
