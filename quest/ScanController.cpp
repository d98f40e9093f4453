#include "quest/ScanController.h"

#include "platform/scene/Registry.h"

using namespace zq;

namespace Zandor {

void ScanController::describe(TypeInfo<ScanController>& t)
{
    t.field("scanPanel", &ScanController::scanPanel)
        .field("finishPanel", &ScanController::finishPanel)
        .method("ScanSuccess", &ScanController::ScanSuccess);
}

} // namespace Zandor
