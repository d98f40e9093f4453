/*
 * Registers the sprite, the one field Image adds to Graphic.
 */
#include "platform/ui/Image.h"

namespace zq {

void Image::describe(TypeInfo<Image>& t)
{
    t.doc("A picture on the UI: a sprite tinted by the colour.");
    t.field("sprite", &Image::sprite_).doc("The picture shown.");
}

} // namespace zq
