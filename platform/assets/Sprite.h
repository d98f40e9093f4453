#pragma once

#include "platform/assets/Texture.h"

#include <memory>
#include <string>

namespace zq {

// A rectangle in texture pixels, origin top left.
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A part of a texture to draw on its own. Shares the texture, so many sprites can be cut
// from one sheet.
class Sprite
{
public:
    // The whole texture, named after it.
    explicit Sprite(std::shared_ptr<const Texture> texture);
    // Throws std::invalid_argument when texture is null or rect is empty or not inside it.
    Sprite(std::string name, std::shared_ptr<const Texture> texture, PixelRect rect);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const PixelRect& rect() const { return rect_; }
    int width() const { return rect_.width; }
    int height() const { return rect_.height; }

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    PixelRect rect_;
};

} // namespace zq
