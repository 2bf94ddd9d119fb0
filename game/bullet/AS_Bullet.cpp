/*
 * Carries one shot from creation to removal. Creation fixes the origin and fetches the preset;
 * launch casts a hit ray ahead and, if that processes nothing, a look-ahead; each physics step
 * then casts a ray back over the flown stretch. Both kinds of hit ray share one path of filtering,
 * sorting and processing, while hittedList, hitcount and destroyed persist between rays, so the
 * limits hold for the whole flight. Update and FixedUpdate depend on each other: one measures the
 * ray length from the position the other stored.
 */
#include "game/bullet/AS_Bullet.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/bullet/follow.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/Gun.h"

namespace game {

namespace {

bool Contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace

// The declared MuzzleVelocity range excludes zero, which would leave Start without a direction to
// turn the bullet to.
void AS_Bullet::Fields(engine::FieldSet<AS_Bullet>& f) {
    f("ParticleHit", &AS_Bullet::ParticleHit)("ParticleSticky", &AS_Bullet::ParticleSticky)(
        "Damage", &AS_Bullet::Damage, engine::FieldRange::Between(1, kMaxDamage))("DamageMethodName", &AS_Bullet::DamageMethodName)(
        "DoHitMethodName", &AS_Bullet::DoHitMethodName)(
        "MuzzleVelocity", &AS_Bullet::MuzzleVelocity, engine::FieldRange::Above(0).UpTo(10000))(
        "LifeTime", &AS_Bullet::LifeTime, engine::FieldRange::Above(0).UpTo(60))("HitForce", &AS_Bullet::HitForce)(
        "HitCountMax", &AS_Bullet::HitCountMax, engine::FieldRange::AtLeast(0))(
        "DestroyWhenHit", &AS_Bullet::DestroyWhenHit)(
        "RunningRaylength", &AS_Bullet::RunningRaylength, engine::FieldRange::AtLeast(0))(
        "FirstRaylength", &AS_Bullet::FirstRaylength, engine::FieldRange::AtLeast(0))(
        "DetectorLength", &AS_Bullet::DetectorLength, engine::FieldRange::AtLeast(0))(
        "IgnoreTag", &AS_Bullet::IgnoreTag)("DestroyerTag", &AS_Bullet::DestroyerTag)(
        "lineRenderer", &AS_Bullet::lineRenderer);
}

engine::Rigidbody* AS_Bullet::body() const { return gameObject().GetComponent<engine::Rigidbody>(); }

// The bullet's own tag counts as ignored too, so hit rays pass through other bullets that share
// it.
bool AS_Bullet::IgnoredTag(const std::string& tag) const {
    return Contains(IgnoreTag, tag) || tag == gameObject().tag();
}

// ---- Creation and launch ------------------------------------------------------------------------

void AS_Bullet::Awake() {
    initialPosition = transform().position();
    if (auto* camera = world().FindObjectOfType<AS_ActionCamera>()) {
        actionPreset = camera->GetPresets();
        if (actionPreset) actionPreset->Shoot(gameObject());
    }
}

void AS_Bullet::Start() {
    engine::Transform& self = transform();
    initialVelocity = self.forward() * MuzzleVelocity;
    initialDirection = self.forward();
    pointShoot = self.position();
    latestPosition = self.position();
    engine::Rigidbody* rigidbody = body();
    if (rigidbody) {
        rigidbody->SetMass(1);
        rigidbody->SetDrag(0);
        rigidbody->SetAngularDrag(0);
    }
    // Cleared before the launch ray, which may set firsthited and destroyed itself; clearing them
    // afterwards would lose its result and let FixedUpdate go on casting.
    destroyed = hited = firsthited = false;

    // A look-ahead runs only when the launch ray processed nothing. Gravity bends the path, so
    // that case samples a predicted curve instead of one straight ray.
    if (!HitRay(true)) {
        if (rigidbody && rigidbody->useGravity()) {
            PredictedPathLookAhead();
        } else {
            StraightLookAhead();
        }
    }
    world().Destroy(gameObject(), static_cast<float>(LifeTime));
    // The launch ray and the look-aheads do not read the body's velocity, so it can be set after
    // them.
    if (rigidbody) rigidbody->SetVelocity(initialVelocity);
    self.SetRotation(engine::math::LookRotation(engine::math::Normalized(initialVelocity)));
}

// ---- Each step and frame --------------------------------------------------------------------------

void AS_Bullet::FixedUpdate() {
    engine::Rigidbody* rigidbody = body();
    if (rigidbody) {
        const engine::Vec3 velocity = rigidbody->velocity();
        // A zero velocity has no direction, so a bullet at rest keeps its last rotation.
        if (engine::math::Magnitude(velocity) > 0) transform().SetRotation(engine::math::LookRotation(velocity));
    }
    if (!destroyed) {
        // The hit ray goes first because it may set hited, which ends the look-ahead for the rest
        // of the flight.
        HitRay(false);
        if (!hited) RunningLookAhead();
    }
    latestPosition = transform().position();
}

void AS_Bullet::Update() {
    // The last frame before a physics step decides the length of that step's ray. A bullet that
    // moved 790 units/s for 0.02 s gives 15.8.
    runningmMagnitude = engine::math::Distance(latestPosition, transform().position());
    if (runningmMagnitude <= 0) runningmMagnitude = 0.2f;
}

// ---- Hit rays -------------------------------------------------------------------------------------

bool AS_Bullet::HitRay(bool first) {
    engine::World& w = world();
    engine::Vec3 direction = initialDirection;
    float length = FirstRaylength;
    if (!first) {
        engine::Rigidbody* rigidbody = body();
        direction = engine::math::Normalized(rigidbody ? rigidbody->velocity() : transform().forward());
        length = runningmMagnitude;
    }
    // Short measurements are raised to 2, so the 0.2 fallback also casts 2 units. Rays of a slow
    // bullet therefore overlap, and hittedList keeps the overlap from counting a collider twice.
    length = std::max(length, kMinHitRay);
    // A running ray starts behind the bullet and ends at it: flying along z, at z = 100 with
    // length 15.8, it covers 84.2 to 100. The launch ray instead reaches forward from the creation
    // point.
    const engine::Vec3 origin = first ? initialPosition : transform().position() - direction * length;
    if (lineRenderer) DrawDebugLine(origin, direction, length);

    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(w, origin, direction, length, ignoreWalkThru);
    std::vector<casthit> accepted;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (!Accept(hits[i])) continue;
        // The index points into hits, which is never reordered, so it stays valid when accepted is
        // sorted.
        accepted.push_back({static_cast<int>(i), engine::math::Distance(initialPosition, hits[i].point),
                            hits[i].collider->gameObject().name()});
        // A bullet whose ray accepted a hit does not survive the frame.
        w.Destroy(gameObject());
    }
    std::sort(accepted.begin(), accepted.end(), [](const casthit& a, const casthit& b) { return a.distance < b.distance; });

    bool processed = false;
    for (const casthit& entry : accepted) {
        // Only the hit limit stops this loop; destroyed does not, so with DestroyWhenHit set a ray
        // through three zones still strikes all three. With HitCountMax 10 and hitcount 9, one
        // more is processed, and the rest stay in hittedList, never to be accepted again.
        if (hitcount >= HitCountMax) break;
        Process(hits[static_cast<std::size_t>(entry.index)], direction, first);
        processed = true;
    }
    // FixedUpdate casts no more rays once destroyed is set, so the end of detection is reported
    // once.
    if (destroyed) {
        if (actionPreset) actionPreset->OnBulletDestroy();
        w.Destroy(gameObject(), kRemoveAfterDetection);
    }
    return processed;
}

bool AS_Bullet::Accept(const engine::RaycastHit& hit) {
    if (!hit.collider) return false;
    const engine::Vec3 fromStart = engine::math::Normalized(hit.point - initialPosition);
    // Keeps hits within 60 degrees of the launch direction, seen from the creation point. A point
    // 10 ahead and 10 aside gives 0.71 and passes; 10 ahead and 20 aside gives 0.45 and fails. The
    // negated form also rejects NaN.
    if (!(glm::dot(fromStart, initialDirection) > 0.5f)) return false;
    if (IgnoredTag(hit.collider->gameObject().tag())) return false;
    const engine::Ref<engine::Collider> collider(hit.collider);
    if (std::find(hittedList.begin(), hittedList.end(), collider) != hittedList.end()) return false;
    // Recorded only after the other checks pass, so a collider refused for its angle can still be
    // accepted from a later ray.
    hittedList.push_back(collider);
    return true;
}

void AS_Bullet::Process(const engine::RaycastHit& hit, const engine::Vec3& direction, bool first) {
    engine::World& w = world();
    (first ? firsthited : hited) = true;
    engine::GameObject& struck = hit.collider->gameObject();
    if (auto* pushed = struck.GetComponent<engine::Rigidbody>())
        pushed->AddForce(direction * static_cast<float>(HitForce));

    const engine::Quat struckRotation = hit.transform ? hit.transform->rotation() : struck.transform().rotation();
    engine::GameObject* effect = nullptr;
    if (auto* zone = struck.GetComponent<AS_BulletHiter>()) {
        // A zone without an effect of its own spawns none; the bullet's ParticleHit is used only
        // for objects that are not zones.
        if (zone->ParticleHit) effect = &w.Instantiate(*zone->ParticleHit, hit.point, struckRotation);
        // A launch hit has already set firsthited above, so the preset is told neither of that hit
        // nor of later ones by the same bullet.
        if (actionPreset && !firsthited) actionPreset->TargetHited(*this, *zone, hit.point);
        // Moved before OnHit, so the zone's handler finds the bullet at the impact point. After
        // several zone hits on one ray it rests at the last.
        transform().SetPosition(hit.point);
        zone->OnHit(hit, *this);
        struck.SendMessageUpwards(DamageMethodName, static_cast<float>(Damage));
        gameObject().SendMessageUpwards(DoHitMethodName);
    } else if (ParticleHit) {
        effect = &w.Instantiate(*ParticleHit, hit.point, struckRotation);
    }
    if (effect) {
        effect->transform().SetRotation(engine::math::LookRotation(hit.normal));
        if (ParticleSticky) effect->transform().SetParent(&hit.collider->transform(), true);
        w.Destroy(*effect, kEffectSeconds);
    }

    ++hitcount;
    // With DestroyWhenHit false and HitCountMax 10, the tenth hit ends detection whatever its tag.
    if (DestroyWhenHit || hitcount >= HitCountMax) {
        destroyed = true;
    } else if (Contains(DestroyerTag, struck.tag())) {
        destroyed = true;
    }
}

void AS_Bullet::DrawDebugLine(const engine::Vec3& origin, const engine::Vec3& direction, float length) {
    engine::World& w = world();
    engine::GameObject& line = w.Instantiate(*lineRenderer, origin, engine::Quat{1, 0, 0, 0});
    if (auto* drawn = line.GetComponent<engine::LineRenderer>()) {
        drawn->SetPositionCount(2);
        drawn->SetPosition(0, origin);
        drawn->SetPosition(1, origin + direction * length);
    }
    line.SetName(fmt::format("laser {} direction ({:.1f}, {:.1f}, {:.1f})", length, direction.x, direction.y, direction.z));
    w.Destroy(line, kLineSeconds);
    w.log().Write(fmt::format("Shoot with size {}", length));
}

// ---- Look-ahead -----------------------------------------------------------------------------------

AS_BulletHiter* AS_Bullet::DetectableZone(const engine::RaycastHit& hit) const {
    if (!hit.collider) return nullptr;
    engine::GameObject& struck = hit.collider->gameObject();
    if (IgnoredTag(struck.tag())) return nullptr;
    return struck.GetComponent<AS_BulletHiter>();
}

void AS_Bullet::StraightLookAhead() {
    // Detections only matter to a preset, and only before a launch hit.
    if (!actionPreset || firsthited) return;
    // Each zone on the ray is reported, and the conditions are tested again per hit because the
    // preset's handler runs in between.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(world(), transform().position(), transform().forward(), DetectorLength))
        if (AS_BulletHiter* zone = DetectableZone(hit))
            if (actionPreset && !firsthited) actionPreset->FirstDetected(*this, *zone, hit.point);
}

void AS_Bullet::RunningLookAhead() {
    if (!actionPreset || firsthited || targetdetected) return;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(world(), transform().position(), transform().forward(), RunningRaylength)) {
        AS_BulletHiter* zone = DetectableZone(hit);
        // targetdetected turns true inside this loop, so the remaining hits of the same ray are
        // skipped.
        if (!zone || !actionPreset || firsthited || targetdetected) continue;
        actionPreset->TargetDetected(*this, *zone, hit.point);
        targetdetected = true;
    }
}

void AS_Bullet::PredictedPathLookAhead() {
    const int steps = static_cast<int>(DetectorLength);
    const float speed = engine::math::Magnitude(initialVelocity);
    // A zero speed would make the division below fail, and a DetectorLength under 1 gives no
    // steps.
    if (steps < 1 || speed <= 0 || !actionPreset || firsthited) return;
    engine::World& w = world();
    const engine::Vec3 g = engine::Physics::gravity(w);
    // Time to fly one unit at launch speed, matching the 1-unit rays below. At 790 units/s it is
    // about 0.00127 s, so 2000 steps look some 2.5 s ahead.
    const float dt = 1 / speed;
    engine::Vec3 p = initialPosition;
    engine::Vec3 v = initialVelocity;
    for (int i = 0; i < steps; ++i) {
        // Uses the velocity from the start of the step. Updating v first would count gravity's
        // share as 1.5 g dt² instead of 0.5.
        const engine::Vec3 next = p + v * dt + 0.5f * g * dt * dt;
        v += g * dt;
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(w, p, engine::math::Normalized(next - p), 1)) {
            if (!hit.collider) continue;
            if (auto* zone = hit.collider->gameObject().GetComponent<AS_BulletHiter>()) {
                actionPreset->FirstDetected(*this, *zone, hit.point);
                return;
            }
        }
        p = next;
    }
}

// ---- Removal ----------------------------------------------------------------------------------------

void AS_Bullet::ReleaseFollowCamera() {
    Gun* rifle = Gun::instance.get();
    if (rifle && rifle->followCam) rifle->followCam->transform().SetParent(nullptr, true);
}

void AS_Bullet::OnEnable() { world().Enlist(*this); }

void AS_Bullet::OnDisable() {
    world().Delist(*this);
    // A removal takes the whole hierarchy under the bullet: the follow camera riding it must get
    // off before that hierarchy is collected (OnDisable comes first).
    Gun* rifle = Gun::instance.get();
    // Plain disabling leaves the camera where it is; only a pending removal detaches it, and only
    // if it sits under this bullet.
    if (gameObject().removalPending() && rifle && rifle->followCam &&
        rifle->followCam->transform().IsChildOf(transform()))
        ReleaseFollowCamera();
}

void AS_Bullet::OnDestroy() {
    if (Gun* rifle = Gun::instance.get()) {
        ReleaseFollowCamera();
        rifle->CamReset();
        rifle->test = false;
        follow::followChk = false;
        rifle->tempChk = false;
    } else {
        // followChk is static and outlives the bullet, so it is cleared even when there is no
        // rifle.
        follow::followChk = false;
    }
}

} // namespace game
