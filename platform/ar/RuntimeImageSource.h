#pragma once

#include "platform/ar/ImageTargetDescription.h"

namespace zq {

// Prepares one image target made at run time from a picture: DataSet::createTrackable turns it
// into a target. The tracker keeps one and it is set again for every new target.
class RuntimeImageSource
{
public:
    // widthMetres is the printed width of the sign. Throws std::invalid_argument for a missing or
    // empty picture or a width that is not a positive number.
    void setFromTexture(std::shared_ptr<const Texture> picture, float widthMetres, std::string targetName);
    void setFromTexture(const Texture& picture, float widthMetres, std::string targetName);

    bool isSet() const { return description_.picture != nullptr; }
    const ImageTargetDescription& description() const { return description_; }

private:
    ImageTargetDescription description_;
};

} // namespace zq
