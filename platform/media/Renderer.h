#pragma once

#include "platform/scene/Component.h"
#include "platform/assets/Material.h"

#include <memory>

namespace zq {

template <class T> class TypeInfo;

// What draws a scene object, with the material it draws with. Whether it is enabled is whether the
// object is drawn; the headless backend draws nothing, so the flag and the material are all there is.
class Renderer : public Component
{
public:
    static void describe(TypeInfo<Renderer>& t);

    // The material may be shared with other renderers (copies of one template share it).
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

private:
    std::shared_ptr<Material> material_;
};

} // namespace zq
