/*
 * Registers the introScreen record first, then the controller whose two screen lists are made of
 * such records.
 */
#include "screens/InfoScreenTypes.h"

#include "platform/scene/Registry.h"
#include "screens/InfoPanelsController.h"
#include "screens/introScreen.h"

using namespace zq;

void registerInfoScreenTypes(Registry& r)
{
    r.record<Zandor::introScreen>("introScreen");
    r.component<Zandor::InfoPanelsController, Component>("InfoPanelsController");
}
