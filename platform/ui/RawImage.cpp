/*
 * Registers the texture as a named field of the picture.
 */
#include "platform/ui/RawImage.h"

namespace zq {

void RawImage::describe(TypeInfo<RawImage>& t)
{
    t.field("texture", &RawImage::texture_);
}

} // namespace zq
