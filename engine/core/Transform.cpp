#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::uint64_t g_poseStamp = 0;  // one counter for all transforms, so versions never repeat
}

Transform::~Transform() {
    if (watcher_) watcher_->WatchEnded(*this);
}

void Transform::MarkDirty() {
    // Invariant: a dirty transform has only dirty descendants (reading a child's world pose
    // cleans its ancestors first), so an already dirty one needs no walk.
    if (dirty_) return;
    dirty_ = true;
    poseVersion_ = ++g_poseStamp;
    if (watcher_) watcher_->PoseChanged(*this);
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        worldPosition_ = Vec3(parent_->localToWorld_ * Vec4(localPosition_, 1.0f));
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->localToWorld_ * local : local;
    dirty_ = false;
}

Vec3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}

Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

const Mat4& Transform::localToWorld() const {
    UpdateWorld();
    return localToWorld_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

void Transform::SetPosition(const Vec3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    // Without the full inverse: undo translation, rotation, then scale.
    Vec3 scale = lossyScale();
    Vec3 p = glm::inverse(rotation()) * (world - position());
    return {scale.x != 0 ? p.x / scale.x : 0, scale.y != 0 ? p.y / scale.y : 0, scale.z != 0 ? p.z / scale.z : 0};
}

void Transform::Translate(const Vec3& delta, bool local) {
    SetPosition(position() + (local ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& degrees, bool local) {
    Quat turn = math::Euler(degrees);
    if (local)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 direction = target - position();
    if (glm::length(direction) < 1e-9f) return;
    SetRotation(math::LookRotation(direction, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle

    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();

    Transform* oldParent = parent_;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);

    if (keepWorldPose) {
        if (parent_) {
            Vec3 parentScale = parent_->lossyScale();
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
            localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    dirty_ = false;  // force the walk: the whole subtree moved
    MarkDirty();
    world().OnParentChanged(*this, oldParent);
}

Transform* Transform::Find(std::string_view path) const {
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (rest.empty()) return child;
        if (Transform* found = child->Find(rest)) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<std::size_t>(it - parent_->children_.begin());
}

} // namespace engine
