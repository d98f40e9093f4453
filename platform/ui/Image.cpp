/*
 * Registers the sprite as a named field of the picture.
 */
#include "platform/ui/Image.h"

namespace zq {

void Image::describe(TypeInfo<Image>& t)
{
    t.field("sprite", &Image::sprite_);
}

} // namespace zq
