/*
 * Submits the mesh asset, or else the shape's shared mesh, to the frame; size scales along the
 * object's own axes, before its transform applies.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/FrameBuilder.h"

namespace engine {

const Mesh& MeshRenderer::drawnMesh() const { return mesh ? *mesh : *procedural::Shared(shape); }

void MeshRenderer::Collect(FrameBuilder& frame) {
    const Mat4 model = glm::scale(transform().localToWorld(), size);
    frame.AddMesh(drawnMesh(), material.get(), model, gameObject().layer());
}

} // namespace engine
