#pragma once

#include "platform/assets/Texture.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace zq {

// A whole texture on the UI, such as a picture fetched at run time.
class RawImage : public Graphic
{
public:
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<const Texture> t) { texture_ = std::move(t); }

    static void describe(TypeInfo<RawImage>& t);

private:
    std::shared_ptr<const Texture> texture_;
};

} // namespace zq
