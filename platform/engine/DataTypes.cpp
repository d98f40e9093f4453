/*
 * Ties scene component classes to the names they are registered under, each with its C++ base
 * class. It also registers the value names of the BuiltInMesh enumeration, placed ahead of
 * MeshRenderer.
 */
#include "platform/engine/DataTypes.h"

#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/GameObject.h" // Registry.h needs it complete
#include "platform/engine/Registry.h"
#include "platform/engine/Renderer.h"

namespace zq {

void registerDataTypes(Registry& r)
{
    r.component<AudioSource, Component>("AudioSource");
    r.component<AudioListener, Component>("AudioListener");
    r.component<ParticleSystem, Component>("ParticleSystem");
    r.component<Light, Component>("Light");
    r.component<Renderer, Component>("Renderer");
    // Each name is paired with the enumerator's own integer value, so reordering this list does
    // not change what a name means.
    r.enumeration<BuiltInMesh>("BuiltInMesh", {{"None", int(BuiltInMesh::None)},
                                               {"Plane", int(BuiltInMesh::Plane)},
                                               {"Quad", int(BuiltInMesh::Quad)}});
    // Its base is Renderer, registered above, where the other components here name Component.
    r.component<MeshRenderer, Renderer>("MeshRenderer");
}

} // namespace zq
