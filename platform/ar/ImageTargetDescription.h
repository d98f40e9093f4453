#pragma once

#include "platform/assets/Texture.h"

#include <memory>
#include <string>

namespace zq {

// What the tracker knows of one image target: the picture to look for and its printed size.
struct ImageTargetDescription
{
    std::string name;
    float widthMetres = 0;
    std::shared_ptr<const Texture> picture;
};

} // namespace zq
