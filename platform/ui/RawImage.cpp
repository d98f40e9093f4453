/*
 * Exposes the picture's shared texture reference as a described field named "texture".
 */
#include "platform/ui/RawImage.h"

namespace zq {

void RawImage::describe(TypeInfo<RawImage>& t)
{
    t.doc("A whole texture on the UI, such as a picture fetched at run time.");
    t.field("texture", &RawImage::texture_).doc("The whole texture shown.");
}

} // namespace zq
