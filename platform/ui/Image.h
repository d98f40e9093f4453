#pragma once

#include "platform/assets/Sprite.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace zq {

// A picture on the UI: a sprite tinted by the colour. Without a sprite it is a plain rectangle
// of the colour.
class Image : public Graphic
{
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }

    static void describe(TypeInfo<Image>& t);

private:
    std::shared_ptr<const Sprite> sprite_;
};

} // namespace zq
