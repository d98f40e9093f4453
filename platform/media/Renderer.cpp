#include "platform/media/Renderer.h"

#include "platform/scene/GameObject.h" // Registry.h needs it complete
#include "platform/scene/Registry.h"

namespace zq {

void Renderer::describe(TypeInfo<Renderer>& t)
{
    t.field("material", &Renderer::material_).doc("Draws its object with a material while enabled.");
}

} // namespace zq
