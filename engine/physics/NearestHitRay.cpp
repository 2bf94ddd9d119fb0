#include "engine/physics/NearestHitRay.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <vector>

#include "engine/physics/RayShapeTest.h"

namespace engine {
namespace {

struct Pending {
    const btDbvtNode* node;
    float enter;
};

} // namespace

std::optional<RayHit> CastNearestHit(const btDbvtBroadphase& broadphase, const Ray& ray) {
    using namespace raytest;
    if (!(ray.maxDistance > 0)) return std::nullopt;
    const WorldRay r = WorldRay::From(ray);

    thread_local std::vector<Pending> stack;
    stack.clear();
    float best = ray.maxDistance;
    const btCollisionObject* bestObject = nullptr;
    ShapeHit bestHit;

    auto push = [&](const btDbvtNode* node) {
        float enter;
        if (node && EnterAabb(node->volume.Mins(), node->volume.Maxs(), r, best, enter)) stack.push_back({node, enter});
    };
    // Pushed last, the tree of resting objects (walls, ground) is walked first: it holds most hits.
    push(broadphase.m_sets[0].m_root);
    push(broadphase.m_sets[1].m_root);

    while (!stack.empty()) {
        const Pending top = stack.back();
        stack.pop_back();
        if (top.enter > best) continue;  // a closer hit was found since it was queued
        const btDbvtNode* node = top.node;
        if (node->isinternal()) {
            float enter0, enter1;
            const bool hit0 = EnterAabb(node->childs[0]->volume.Mins(), node->childs[0]->volume.Maxs(), r, best, enter0);
            const bool hit1 = EnterAabb(node->childs[1]->volume.Mins(), node->childs[1]->volume.Maxs(), r, best, enter1);
            // Far child below near child, so the near one is walked first.
            if (hit0 && hit1) {
                const bool zeroFirst = enter0 <= enter1;
                stack.push_back(zeroFirst ? Pending{node->childs[1], enter1} : Pending{node->childs[0], enter0});
                stack.push_back(zeroFirst ? Pending{node->childs[0], enter0} : Pending{node->childs[1], enter1});
            } else if (hit0) {
                stack.push_back({node->childs[0], enter0});
            } else if (hit1) {
                stack.push_back({node->childs[1], enter1});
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
