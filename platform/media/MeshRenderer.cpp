/*
 * Adds the mesh field to what the registry knows of this renderer; the drawing itself happens
 * elsewhere.
 */
#include "platform/media/MeshRenderer.h"

#include "platform/scene/GameObject.h" // Registry.h needs it complete
#include "platform/scene/Registry.h"

namespace zq {

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t)
{
    t.doc("Draws its object's mesh with a material.")
        .field("mesh", &MeshRenderer::mesh_)
        .doc("The built-in shape it draws.");
}

} // namespace zq
