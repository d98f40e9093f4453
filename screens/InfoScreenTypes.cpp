#include "screens/InfoScreenTypes.h"

#include "platform/engine/Registry.h"
#include "screens/InfoPanelsController.h"
#include "screens/introScreen.h"

using namespace zq;

void registerInfoScreenTypes(Registry& r)
{
    r.record<Zandor::introScreen>("introScreen");
    // The screens' registration carried the controller while it was a placeholder; it is the
    // same description either way, so take it only once.
    if (!r.find<Zandor::InfoPanelsController>())
        r.component<Zandor::InfoPanelsController, Component>("InfoPanelsController");
}
