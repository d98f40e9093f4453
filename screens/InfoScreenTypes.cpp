/*
 * Registers the screen record, then the controller whose introduction and closing lists are made
 * of such records.
 */
#include "screens/InfoScreenTypes.h"

#include "platform/engine/Registry.h"
#include "screens/InfoPanelsController.h"
#include "screens/introScreen.h"

using namespace zq;

void registerInfoScreenTypes(Registry& r)
{
    r.record<Zandor::introScreen>("introScreen");
    r.component<Zandor::InfoPanelsController, Component>("InfoPanelsController");
}
