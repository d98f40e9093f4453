/*
 * Checks a picture and its printed width and stores them as the description for the next target.
 * The checks come before the assignment, so a refused call leaves the earlier description in
 * place.
 */
#include "platform/ar/RuntimeImageSource.h"

#include <cmath>
#include <stdexcept>

namespace zq {

void RuntimeImageSource::setFromTexture(std::shared_ptr<const Texture> picture, float widthMetres,
                                        std::string targetName)
{
    if (!picture || picture->empty())
        throw std::invalid_argument("an image target needs a picture");
    // NaN needs the isfinite test, since NaN <= 0 is false.
    if (!std::isfinite(widthMetres) || widthMetres <= 0)
        throw std::invalid_argument("the width of image target \"" + targetName + "\" must be positive");
    description_ = {std::move(targetName), widthMetres, std::move(picture)};
}

void RuntimeImageSource::setFromTexture(const Texture& picture, float widthMetres, std::string targetName)
{
    setFromTexture(std::make_shared<const Texture>(picture), widthMetres, std::move(targetName));
}

} // namespace zq
