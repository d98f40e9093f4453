#pragma once

#include "platform/media/Renderer.h"

namespace zq {

// The meshes every scene may name without a model file.
enum class BuiltInMesh
{
    None,
    Plane, // 10 x 10 units in the object's x-z plane, facing +y
    Quad   // 1 x 1 unit in the object's x-y plane, facing -z
};

// Draws the object's mesh with the renderer's material (main texture, tint, texture offset and
// scale) while enabled.
class MeshRenderer : public Renderer
{
public:
    BuiltInMesh mesh() const { return mesh_; }
    void setMesh(BuiltInMesh m) { mesh_ = m; }

    static void describe(TypeInfo<MeshRenderer>& t);

private:
    BuiltInMesh mesh_ = BuiltInMesh::None;
};

} // namespace zq
