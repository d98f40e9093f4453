/*
 * Keeps the set of refused focus modes that setFocusMode consults.
 */
#include "platform/ar/HeadlessCamera.h"

namespace zq {

void HeadlessCamera::setFocusModeSupported(FocusMode m, bool supported)
{
    if (supported)
        unsupported_.erase(m);
    else
        unsupported_.insert(m);
}

} // namespace zq
