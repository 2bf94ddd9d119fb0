#pragma once
// Draws a mesh at its object's pose with a material: one of the built-in shapes scaled by
// `size`, or a mesh asset. Drawn by every camera whose culling mask holds the object's layer.

#include <memory>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderable.h"

namespace engine {

class MeshRenderer : public Renderable {
public:
    /// In scene files: 0 Box, 1 Sphere, 2 Capsule, 3 Cylinder, 4 Plane (see PrimitiveShape for
    /// their unit sizes).
    PrimitiveShape shape = PrimitiveShape::Box;
    /// Scale of the shape (or mesh) along its own axes, on top of the object's transform.
    Vec3 size{1};
    /// When set, drawn instead of the shape.
    std::shared_ptr<Mesh> mesh;
    /// nullptr draws plain white. Shared: changing the material changes every renderer using it.
    std::shared_ptr<Material> material;

    /// The mesh drawn (the asset, or the shape's shared unit mesh).
    const Mesh& drawnMesh() const;

    void Collect(FrameBuilder& frame) override;

    static void Fields(FieldSet<MeshRenderer>& f) {
        f("shape", &MeshRenderer::shape, FieldRange::Between(0, 4))(
            "size", &MeshRenderer::size, FieldRange::AtLeast(0))("mesh", &MeshRenderer::mesh)(
            "material", &MeshRenderer::material);
    }
};

} // namespace engine
