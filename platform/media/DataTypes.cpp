/*
 * Registers the media components by name, each with its C++ type and base. Renderer and the mesh
 * enumeration go in ahead of MeshRenderer, which names Renderer as its base.
 */
#include "platform/media/DataTypes.h"

#include "platform/media/AudioListener.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/scene/GameObject.h" // Registry.h needs it complete
#include "platform/scene/Registry.h"
#include "platform/media/Renderer.h"

namespace zq {

void registerDataTypes(Registry& r)
{
    r.component<AudioSource, Component>("AudioSource");
    r.component<AudioListener, Component>("AudioListener");
    r.component<ParticleSystem, Component>("ParticleSystem");
    r.component<Light, Component>("Light");
    r.component<Renderer, Component>("Renderer");
    // The numbers come from the C++ enum, so renumbering it needs no change here, but a new mesh
    // has no registered name until it is added to this list.
    r.enumeration<BuiltInMesh>("BuiltInMesh", {{"None", int(BuiltInMesh::None)},
                                               {"Plane", int(BuiltInMesh::Plane)},
                                               {"Quad", int(BuiltInMesh::Quad)}});
    r.component<MeshRenderer, Renderer>("MeshRenderer");
}

} // namespace zq
