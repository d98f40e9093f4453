/*
 * Exposes two panel references and one method to the registry. ScanSuccess has an empty body, so
 * calling it leaves both panels as they are.
 */
#include "quest/ScanController.h"

#include "platform/scene/Registry.h"

using namespace zq;

namespace Zandor {

void ScanController::describe(TypeInfo<ScanController>& t)
{
    t.doc("Holds the scan and finish panels for the scene; its one operation does nothing.");
    t.field("scanPanel", &ScanController::scanPanel)
        .doc("The panel shown while scanning for a sign.")
        .field("finishPanel", &ScanController::finishPanel)
        .doc("The panel shown when the quest is finished.")
        .method("ScanSuccess", &ScanController::ScanSuccess);
}

} // namespace Zandor
