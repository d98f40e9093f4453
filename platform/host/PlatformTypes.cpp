/*
 * Registers the AR, media and UI types in turn, calling setFeature() ahead of each group so that
 * its name is set before its types arrive.
 */
#include "platform/host/PlatformTypes.h"

#include "platform/ar/ArTypes.h"
#include "platform/media/DataTypes.h"
#include "platform/media/Gradient.h"
#include "platform/scene/Registry.h"
#include "platform/ui/UiTypes.h"

namespace zq {

void registerPlatformTypes(Registry& r)
{
    r.setFeature("ar");
    registerArTypes(r);
    r.setFeature("media");
    registerDataTypes(r);
    Gradient::registerRecords(r);
    r.setFeature("ui");
    registerUiTypes(r);
    r.setFeature("");
}

} // namespace zq
