#pragma once

#include "platform/engine/Renderer.h"

namespace zq {

// Draws the object's mesh (a flat tile, a model) with the renderer's material. The mesh is part of
// the content the scene names; nothing here reads it yet.
class MeshRenderer : public Renderer
{
public:
    static void describe(TypeInfo<MeshRenderer>& t);
};

} // namespace zq
