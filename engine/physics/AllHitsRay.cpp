/*
 * Gathers hits by letting the broadphase call process for entries whose bounds the ray may cross;
 * those that pass the filter are then tested shape by shape and appended to the caller's list,
 * which is not cleared first.
 */
#include "engine/physics/AllHitsRay.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/RayShapeTest.h"

namespace engine {
namespace {

class AllHitsWalk final : public btBroadphaseRayCallback {
public:
    AllHitsWalk(const Ray& ray, std::vector<RayHit>& hits) : ray_(ray), worldRay_(raytest::WorldRay::From(ray)), hits_(hits) {
        // The same set-up as Bullet's own ray walk.
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along would divide by zero, so a huge value stands for
            // the inverse.
            m_rayDirectionInverse[i] = worldRay_.direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / worldRay_.direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = ray.maxDistance;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!raytest::Accepts(*proxy, ray_)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Emptied per object; keeping it as a member reuses its storage.
        parts_.clear();
        raytest::RayEachPart(*object, worldRay_, ray_.maxDistance, parts_);
        for (const raytest::ShapeHit& hit : parts_) hits_.push_back(raytest::MakeHit(*object, hit, ray_));
        return true;
    }

private:
    const Ray& ray_;
    raytest::WorldRay worldRay_;
    std::vector<RayHit>& hits_;
    std::vector<raytest::ShapeHit> parts_;
};

} // namespace

void CastAllHits(btBroadphaseInterface& broadphase, const Ray& ray, std::vector<RayHit>& hits) {
    // Written as a negation so that a NaN distance is turned away as well as zero and negative
    // ones.
    if (!(ray.maxDistance > 0)) return;
    AllHitsWalk walk(ray, hits);
    const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
    const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * ray.maxDistance;
    broadphase.rayTest(from, to, walk);
}

} // namespace engine
