#include "platform/host/PlatformTypes.h"

#include "platform/ar/ArTypes.h"
#include "platform/media/DataTypes.h"
#include "platform/media/Gradient.h"
#include "platform/scene/Registry.h"
#include "platform/ui/UiTypes.h"

namespace zq {

void registerPlatformTypes(Registry& r)
{
    registerArTypes(r);
    registerDataTypes(r);
    Gradient::registerRecords(r);
    registerUiTypes(r);
}

} // namespace zq
