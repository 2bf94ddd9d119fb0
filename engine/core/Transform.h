#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and its place in the
// hierarchy. World poses are cached and recomputed on demand after any change above them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Told when a watched transform's world pose may have changed (it moved, turned, was scaled or
/// re-parented, or an ancestor was) or its object's layer changed, so a module can keep its own
/// copies in step with the transforms that changed instead of checking all of them.
class PoseWatcher {
public:
    virtual void PoseChanged(Transform& transform) = 0;
    /// The transform is going away while still watched.
    virtual void WatchEnded(Transform& transform) = 0;

protected:
    ~PoseWatcher() = default;
};

class Transform final : public Component {
public:
    ~Transform() override;
    // World pose.
    Vec3 position() const;
    void SetPosition(const Vec3& position);
    Quat rotation() const;
    void SetRotation(const Quat& rotation);
    /// World rotation as Euler angles in degrees (each 0..360).
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    /// World scale, approximated as the product of the local scales (exact without skew).
    Vec3 lossyScale() const;
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;

    // Pose relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position);
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation);
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    // Axes of the world rotation.
    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    /// Moves by `delta`, in world axes (or the object's own axes when `local`).
    void Translate(const Vec3& delta, bool local = false);
    /// Turns by Euler angles in degrees, about the object's own axes (or world axes when not `local`).
    void Rotate(const Vec3& degrees, bool local = true);
    /// Points +Z at `target`, keeping +Y close to `up`.
    void LookAt(const Vec3& target, const Vec3& up = math::kUp);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    /// Re-parents (nullptr makes it a root). With `keepWorldPose` the world pose stays as it is,
    /// otherwise the local pose does.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& GetChild(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    /// Finds a descendant by a name or a path of names ("Gun/Muzzle"); nullptr if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    std::size_t siblingIndex() const;

    /// Changes whenever this transform's world pose may have changed.
    std::uint64_t poseVersion() const { return poseVersion_; }

    /// At most one watcher a transform (nullptr: none). It hears of each change from a clean
    /// pose, so it must read the pose (which cleans it) to hear of the next one. `slot` is the
    /// watcher's own number for this transform (where it keeps its record of it), handed back by
    /// poseWatchSlot() so it finds that record without a search.
    void SetPoseWatcher(PoseWatcher* watcher, std::uint32_t slot = 0) {
        watcher_ = watcher;
        watchSlot_ = slot;
    }
    PoseWatcher* poseWatcher() const { return watcher_; }
    std::uint32_t poseWatchSlot() const { return watchSlot_; }

private:
    friend class GameObject;
    friend class World;

    void MarkDirty();
    void UpdateWorld() const;

    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
    mutable Mat4 localToWorld_{1};
    std::uint64_t poseVersion_ = 0;
    PoseWatcher* watcher_ = nullptr;
    std::uint32_t watchSlot_ = 0;
};

} // namespace engine
