#pragma once
// Draws a skinned mesh: each vertex is moved by up to four bones, scene objects whose poses
// the animation components drive, so the surface bends with them. The bones' matrices are
// gathered on the CPU each frame and the vertices are moved on the GPU.
//
// Made by model templates (engine/model): a character's mesh node carries one, with its bones
// (the skin's joint objects) and the skin's inverse bind poses. Scene files may replace the
// materials: {"type": "SkinnedMeshRenderer", "materials": ["Person_Guard/Cloth"]}.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace engine {

class Transform;

/// The bind of a skinned mesh: for each of its joints, the inverse of the joint's world pose
/// (relative to the model root) in which the mesh was modelled. Shared by every copy.
struct Skin {
    std::vector<std::string> jointNames;
    std::vector<Mat4> inverseBindPoses;
    /// Farthest any vertex lies from the joint that moves it most, in bind pose (world
    /// units); culling widens the bones' box by it.
    float reach = 0.5f;
};

class SkinnedMeshRenderer : public Renderable {
public:
    /// The parts of the surface, each drawn with the material of the same index.
    std::vector<std::shared_ptr<Mesh>> meshes;
    /// Per part; a part past the end uses the last (none: plain white).
    std::vector<std::shared_ptr<Material>> materials;
    std::shared_ptr<const Skin> skin;
    /// One object per joint of the skin, in the skin's order.
    std::vector<Ref<Transform>> bones;

    void Collect(FrameBuilder& frame) override;

    /// The world position of a bind-pose point as the bones place it now with influence
    /// `influence` (the vertex shader's sum, on the CPU: tests and tools).
    Vec3 SkinnedPoint(const Vec3& bindPosition, const SkinInfluence& influence) const;

    static void Fields(FieldSet<SkinnedMeshRenderer>& f) { f("materials", &SkinnedMeshRenderer::materials); }

private:
    Mat4 JointMatrix(std::size_t joint) const;
};

} // namespace engine
