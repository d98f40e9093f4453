/*
 * Builds sprites and refuses a null texture or a rectangle that does not fit in it, so users of a
 * constructed sprite need not check the bounds again.
 */
#include "platform/assets/Sprite.h"

#include <stdexcept>

namespace zq {

namespace {

const std::shared_ptr<const Texture>& checked(const std::shared_ptr<const Texture>& texture)
{
    if (!texture)
        throw std::invalid_argument("Sprite: no texture");
    return texture;
}

PixelRect wholeOf(const std::shared_ptr<const Texture>& texture)
{
    return PixelRect{0, 0, checked(texture)->width(), checked(texture)->height()};
}

} // namespace

// The order in which the arguments are evaluated is unspecified, so each one that dereferences the
// texture checks it itself. The pointer is copied, not moved, because the other arguments still
// read it.
Sprite::Sprite(std::shared_ptr<const Texture> texture)
    : Sprite(checked(texture)->name(), texture, wholeOf(texture))
{
}

Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, PixelRect rect)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect)
{
    checked(texture_);
    // Compared in 64 bits so that huge values from content cannot overflow past the check.
    const long long right = static_cast<long long>(rect.x) + rect.width;
    const long long bottom = static_cast<long long>(rect.y) + rect.height;
    // Touching the far edge is allowed: in a texture 64 wide, x 48 with width 16 ends at 64 and
    // passes, while x 49 ends at 65 and throws.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || right > texture_->width() ||
        bottom > texture_->height())
        throw std::invalid_argument("Sprite '" + name_ + "': rect " + std::to_string(rect.x) + "," +
                                    std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
                                    std::to_string(rect.height) + " is not inside texture '" +
                                    texture_->name() + "' of " + std::to_string(texture_->width()) + "x" +
                                    std::to_string(texture_->height()));
}

} // namespace zq
