#include "platform/engine/Renderer.h"

#include "platform/engine/GameObject.h" // Registry.h needs it complete
#include "platform/engine/Registry.h"

namespace zq {

void Renderer::describe(TypeInfo<Renderer>& t)
{
    t.field("material", &Renderer::material_).doc("Draws its object with a material while enabled.");
}

} // namespace zq
