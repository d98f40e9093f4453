/*
 * Rejects a target's content description by throwing at the first broken presence rule, and
 * changes nothing in the record.
 */
#include "content/AugmentationParam.h"

#include "content/ContentCheckError.h"

void AugmentationParam::Check() const
{
    // The test of arobj must come first: the short circuit keeps an absent one from being
    // dereferenced.
    if (!arobj || !arobj->cid || !arobj->tid || !arobj->arurl || !arobj->thumburl)
        throw ContentCheckError("JSON error: ArObj param missing.");
    if (pictframe && pictframe->deft && pictframe->mainurl)
        throw ContentCheckError("JSON error: Pictframe param error.");
    if (a3d && txrvideo)
        throw ContentCheckError("JSON error: Texture video and 3D augmentation are present simultaneously.");
    if (anim && txrvideo)
        throw ContentCheckError("JSON error: Texture video and Animation are present simultaneously.");
}
