#pragma once

#include "platform/core/Math.h"
#include "platform/assets/Shader.h"
#include "platform/assets/Texture.h"

#include <memory>

namespace zq {

// What a renderer needs to draw a surface. Shared by the objects that use it; code may change
// it at run time (scrolling the texture offset, tinting).
class Material
{
public:
    std::shared_ptr<const Shader> shader;
    std::shared_ptr<const Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    Color color = Color::white();
};

} // namespace zq
