#pragma once
// The flying bullet. The rifle creates it at the main camera, facing the aim, with this
// behaviour disabled; enabling it launches the shot. It gives the rigid body its muzzle velocity,
// keeps the bullet nosed along its path, and every physics step casts a ray over the stretch it
// has just flown: the hits of one ray are taken nearest first (from the creation point) and
// handed to the struck hit zones, which apply damage. It also looks ahead for hit zones it is
// about to reach and reports shot, detections, hits and the end of detection to the shot's
// bullet-camera preset. Its removal hands the view back to the rifle.
//
// Removal happens at the earliest of: the end of the frame in which a ray accepted a hit,
// 3 s after detection ended, and LifeTime seconds after launch.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/physics/Layers.h"
#include "game/bullet/casthit.h"

namespace engine {
class Collider;
class Rigidbody;
struct RaycastHit;
} // namespace engine

namespace game {

class AS_ActionPreset;
class AS_BulletHiter;

class AS_Bullet : public engine::Behaviour {
public:
    /// Impact effect spawned where the bullet hits something that is not a hit zone; may be empty.
    std::shared_ptr<const engine::Template> ParticleHit;
    /// Spawned impact effects are parented to the struck collider.
    bool ParticleSticky = false;
    /// Base damage; zones multiply it, and it is the value of the damage message. Kept below
    /// kMaxDamage so that times a zone's largest multiplier it is still an int.
    int Damage = 10;
    static constexpr int kMaxDamage = 1000000;
    /// Upward message sent to the struck collider's object with the damage (as a float).
    std::string DamageMethodName = "ApplyDamage";
    /// Upward message sent from the bullet's own object after each zone hit.
    std::string DoHitMethodName = "DoHit";
    /// Launch speed along the bullet's forward axis, units per second.
    float MuzzleVelocity = 790;
    /// Seconds (game time) after launch at which the bullet is removed whatever happened.
    int LifeTime = 3;
    /// Force pushed along the flight into every struck rigid body (newtons).
    int HitForce = 3000;
    /// Most hits processed over the bullet's life.
    int HitCountMax = 10;
    /// Detection ends after the first ray that processed a hit.
    bool DestroyWhenHit = true;
    /// Length of the look-ahead ray of each physics step.
    float RunningRaylength = 40;
    /// Length of the hit ray cast once at launch from the creation point.
    float FirstRaylength = 20;
    /// Length of the launch look-ahead; with gravity, the number of one-unit steps of the
    /// predicted path.
    float DetectorLength = 2000;
    /// Colliders with one of these tags are never hit nor detected.
    std::vector<std::string> IgnoreTag{"Player"};
    /// A processed hit on one of these tags ends detection even when DestroyWhenHit is false.
    std::vector<std::string> DestroyerTag{"scene"};
    /// Debug aid: when set, every hit ray is drawn with a copy of this line template.
    std::shared_ptr<const engine::Template> lineRenderer;
    /// A running hit ray processed a hit.
    bool hited = false;
    /// The launch hit ray processed a hit.
    bool firsthited = false;
    /// Detection has ended: no more rays.
    bool destroyed = false;
    /// The bullet-camera preset of this shot; may stay empty.
    engine::Ref<AS_ActionPreset> actionPreset;
    /// World position at launch; zones measure the shot distance from it.
    engine::Vec3 pointShoot{0};
    /// World position at creation; the launch ray starts here and hits are ordered from it.
    engine::Vec3 initialPosition{0};
    engine::Vec3 initialVelocity{0};
    /// Forward direction at launch (unit length).
    engine::Vec3 initialDirection{0, 0, 1};
    /// Every collider accepted as a hit once; never accepted twice.
    std::vector<engine::Ref<engine::Collider>> hittedList;
    /// Distance moved since the last physics step, measured each frame (0.2 when not moved).
    float runningmMagnitude = 0;
    /// World position at the end of the last physics step.
    engine::Vec3 latestPosition{0};
    int hitcount = 0;
    /// The running look-ahead has reported its detection.
    bool targetdetected = false;

    /// Hit rays skip the walk-through layers 2, 4, 26, 27 and 29.
    static constexpr std::int32_t ignoreWalkThru = engine::kIgnoreWalkThruLayers;
    /// Shortest hit ray (world units).
    static constexpr float kMinHitRay = 2;
    /// Seconds after detection ended at which the bullet is removed.
    static constexpr float kRemoveAfterDetection = 3;
    /// Seconds impact effects and debug lines stay.
    static constexpr float kEffectSeconds = 7;
    static constexpr float kLineSeconds = 10;

    static void Fields(engine::FieldSet<AS_Bullet>& f);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    /// A launched bullet is listed in the world (World::Enlisted<AS_Bullet>) until it is disabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Casts a hit ray (the launch ray when `first`) and processes its hits nearest first.
    /// Returns whether a hit was processed.
    bool HitRay(bool first);
    bool Accept(const engine::RaycastHit& hit);
    void Process(const engine::RaycastHit& hit, const engine::Vec3& direction, bool first);
    void DrawDebugLine(const engine::Vec3& origin, const engine::Vec3& direction, float length);
    /// The zone on a look-ahead hit that counts (a tag not ignored), or nullptr.
    AS_BulletHiter* DetectableZone(const engine::RaycastHit& hit) const;
    void StraightLookAhead();
    void RunningLookAhead();
    void PredictedPathLookAhead();
    bool IgnoredTag(const std::string& tag) const;
    /// Takes the rifle's follow camera off the bullet, so the bullet's removal does not take it along.
    void ReleaseFollowCamera();
    engine::Rigidbody* body() const;
};

} // namespace game
