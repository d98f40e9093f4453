/*
 * Describes the material field to the registry, through which a material can be set on a renderer
 * by name.
 */
#include "platform/media/Renderer.h"

#include "platform/scene/GameObject.h" // Registry.h needs it complete
#include "platform/scene/Registry.h"

namespace zq {

void Renderer::describe(TypeInfo<Renderer>& t)
{
    t.doc("Draws its object with a material while enabled.")
        .field("material", &Renderer::material_)
        .doc("The material it draws with (shader, texture, colour); shared with copies of its template.");
}

} // namespace zq
