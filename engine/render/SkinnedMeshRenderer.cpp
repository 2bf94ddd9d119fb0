/*
 * Turns the bones' current poses into joint matrices in the frame, then adds one instance per
 * skinned part. The parts share one run of matrices and one culling sphere, and SkinnedPoint uses
 * the same matrices on the CPU.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FrameBuilder.h"

namespace engine {

Mat4 SkinnedMeshRenderer::JointMatrix(std::size_t joint) const {
    const Transform* bone = bones[joint].get();
    // A missing bone falls back to this object's own transform.
    return bone ? bone->localToWorld() * skin->inverseBindPoses[joint] : transform().localToWorld();
}

void SkinnedMeshRenderer::Collect(FrameBuilder& frame) {
    if (!skin || meshes.empty()) return;
    const std::size_t count = skin->inverseBindPoses.size();
    // JointMatrix indexes bones and bind poses without checks, so their counts must agree.
    if (count == 0 || count > kMaxSkinJoints || bones.size() != count) return;

    const std::uint32_t first = frame.AddJoints(count);
    Mat4* joints = frame.frame().joints.data() + first;
    Vec3 low{0}, high{0};
    for (std::size_t j = 0; j < count; ++j) {
        joints[j] = JointMatrix(j);
        const Vec3 at = bones[j] ? bones[j]->position() : transform().position();
        low = j == 0 ? at : glm::min(low, at);
        high = j == 0 ? at : glm::max(high, at);
    }
    const Vec3 centre = (low + high) * 0.5f;
    // The sphere encloses the box of joint positions, widened for the surface: joints from (0, 0,
    // 0) to (0, 2, 0) with reach 0.5 give radius 1.5.
    const float radius = glm::length(high - low) * 0.5f + skin->reach;
    const int layer = gameObject().layer();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (!meshes[i] || !meshes[i]->skinned()) continue;
        const Material* material = materials.empty() ? nullptr : materials[std::min(i, materials.size() - 1)].get();
        frame.AddSkinnedMesh(*meshes[i], material, first, static_cast<std::uint32_t>(count), centre, radius, layer);
    }
}

Vec3 SkinnedMeshRenderer::SkinnedPoint(const Vec3& bindPosition, const SkinInfluence& influence) const {
    Vec4 sum{0};
    for (int k = 0; k < 4; ++k) {
        const float w = influence.weights[k];
        if (w <= 0 || !skin || influence.joints[k] >= bones.size()) continue;
        sum += (JointMatrix(influence.joints[k]) * Vec4(bindPosition, 1)) * w;
    }
    return Vec3(sum);
}

} // namespace engine
