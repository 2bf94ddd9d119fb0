#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::uint64_t g_poseStamp = 0;  // one counter for all transforms, so versions never repeat

// A matrix product and a matrix times a point, four lanes at a time where the processor has
// them. Each adds its terms in the same order as glm's own operators, so the results are the
// same to the bit (a scene replays alike with either).
#if defined(__SSE__)
Mat4 Product(const Mat4& a, const Mat4& b) {
    const __m128 a0 = _mm_loadu_ps(&a[0][0]), a1 = _mm_loadu_ps(&a[1][0]), a2 = _mm_loadu_ps(&a[2][0]),
                 a3 = _mm_loadu_ps(&a[3][0]);
    Mat4 out;
    for (int c = 0; c < 4; ++c) {
        const float* col = &b[c][0];
        __m128 sum = _mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(col[0])), _mm_mul_ps(a1, _mm_set1_ps(col[1])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(col[2])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(col[3])));
        _mm_storeu_ps(&out[c][0], sum);
    }
    return out;
}

Vec3 PointThrough(const Mat4& m, const Vec3& p) {
    const __m128 near = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[0][0]), _mm_set1_ps(p.x)),
                                   _mm_mul_ps(_mm_loadu_ps(&m[1][0]), _mm_set1_ps(p.y)));
    const __m128 far = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[2][0]), _mm_set1_ps(p.z)), _mm_loadu_ps(&m[3][0]));
    alignas(16) float out[4];
    _mm_store_ps(out, _mm_add_ps(near, far));
    return {out[0], out[1], out[2]};
}
#else
Mat4 Product(const Mat4& a, const Mat4& b) { return a * b; }
Vec3 PointThrough(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }
#endif
} // namespace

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
        worldPosition_ = PointThrough(parent_->localToWorld_, localPosition_);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    // Translation x rotation x scale, written out: the rotation's columns times the scale, then
    // the position. The same numbers as multiplying the three matrices, without two of the
    // three matrix products (this runs for every moved bone of every animated character).
    const glm::mat3 turn = glm::mat3_cast(localRotation_);
    const Mat4 local(Vec4(turn[0] * localScale_.x, 0.0f), Vec4(turn[1] * localScale_.y, 0.0f),
                     Vec4(turn[2] * localScale_.z, 0.0f), Vec4(localPosition_, 1.0f));
    localToWorld_ = parent_ ? Product(parent_->localToWorld_, local) : local;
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
