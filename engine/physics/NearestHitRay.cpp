#include "engine/physics/NearestHitRay.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <vector>

#include "engine/physics/RayShapeTest.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

using raytest::WorldRay;

struct Pending {
    const btDbvtNode* node;
    float enter;
};

// The walk's to-do list: a fixed array deep enough for any tree we build, spilling into the heap
// only for a degenerate one.
class PendingStack {
public:
    bool empty() const { return size_ == 0; }
    Pending pop() { return data_[--size_]; }
    [[gnu::always_inline]] void push(const Pending& p) {
        if (size_ == capacity_) [[unlikely]]
            Grow();
        data_[size_++] = p;
    }

private:
    [[gnu::noinline]] void Grow() {
        if (data_ == inline_) spill_.assign(inline_, inline_ + size_);
        capacity_ *= 2;
        spill_.resize(capacity_);
        data_ = spill_.data();
    }

    static constexpr std::size_t kInline = 96;
    Pending inline_[kInline];
    Pending* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInline;
    std::vector<Pending> spill_;
};

#if defined(__SSE2__)
// The slab test of EnterAabb four lanes at a time (the fourth lane is masked off). WorldRay's
// inverse has no infinities, so no lane is ever NaN and the result equals the scalar test's.
struct SlabRay {
    __m128 from, inverse, xyz;

    explicit SlabRay(const WorldRay& r)
        : from(_mm_setr_ps(r.from.x(), r.from.y(), r.from.z(), 0)),
          inverse(_mm_setr_ps(r.inverse.x(), r.inverse.y(), r.inverse.z(), 0)),
          xyz(_mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))) {}

    bool Enter(const btDbvtVolume& box, float limit, float& enter) const {
        const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box.Mins().m_floats), from), inverse);
        const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box.Maxs().m_floats), from), inverse);
        // Lane 3 becomes 0 for the entry and `limit` for the exit, the bounds of the scalar test.
        const __m128 near = _mm_max_ps(_mm_and_ps(_mm_min_ps(a, b), xyz), _mm_setzero_ps());
        const __m128 lim = _mm_set1_ps(limit);
        const __m128 far = _mm_min_ps(_mm_or_ps(_mm_and_ps(_mm_max_ps(a, b), xyz), _mm_andnot_ps(xyz, lim)), lim);
        __m128 t0 = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(1, 0, 3, 2)));
        t0 = _mm_max_ss(t0, _mm_shuffle_ps(t0, t0, _MM_SHUFFLE(2, 3, 0, 1)));
        __m128 t1 = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(1, 0, 3, 2)));
        t1 = _mm_min_ss(t1, _mm_shuffle_ps(t1, t1, _MM_SHUFFLE(2, 3, 0, 1)));
        enter = _mm_cvtss_f32(t0);
        return enter <= _mm_cvtss_f32(t1);
    }
};
#else
struct SlabRay {
    const WorldRay& ray;
    explicit SlabRay(const WorldRay& r) : ray(r) {}
    bool Enter(const btDbvtVolume& box, float limit, float& enter) const {
        return raytest::EnterAabb(box.Mins(), box.Maxs(), ray, limit, enter);
    }
};
#endif

} // namespace

std::optional<RayHit> CastNearestHit(const btDbvtBroadphase& broadphase, const Ray& ray) {
    using namespace raytest;
    if (!(ray.maxDistance > 0)) return std::nullopt;
    const WorldRay r = WorldRay::From(ray);
    const SlabRay slabs(r);

    PendingStack stack;
    float best = ray.maxDistance;
    const btCollisionObject* bestObject = nullptr;
    ShapeHit bestHit;

    auto push = [&](const btDbvtNode* node) {
        float enter;
        if (node && slabs.Enter(node->volume, best, enter)) stack.push({node, enter});
    };
    // Pushed last, the tree of resting objects (walls, ground) is walked first: it holds most hits.
    push(broadphase.m_sets[0].m_root);
    push(broadphase.m_sets[1].m_root);

    while (!stack.empty()) {
        const Pending top = stack.pop();
        if (top.enter > best) continue;  // a closer hit was found since it was queued
        const btDbvtNode* node = top.node;
        if (node->isinternal()) {
            float enter0, enter1;
            const bool hit0 = slabs.Enter(node->childs[0]->volume, best, enter0);
            const bool hit1 = slabs.Enter(node->childs[1]->volume, best, enter1);
            // Far child below near child, so the near one is walked first.
            if (hit0 && hit1) {
                const bool zeroFirst = enter0 <= enter1;
                stack.push(zeroFirst ? Pending{node->childs[1], enter1} : Pending{node->childs[0], enter0});
                stack.push(zeroFirst ? Pending{node->childs[0], enter0} : Pending{node->childs[1], enter1});
            } else if (hit0) {
                stack.push({node->childs[0], enter0});
            } else if (hit1) {
                stack.push({node->childs[1], enter1});
            }
            continue;
        }
        const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
        if (!Accepts(*proxy, ray)) continue;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ShapeHit hit;
        if (RayObject(*object, r, best, hit)) {
            best = hit.distance;
            bestObject = object;
            bestHit = hit;
        }
    }
    if (!bestObject) return std::nullopt;
    return MakeHit(*bestObject, bestHit, ray);
}

} // namespace engine
