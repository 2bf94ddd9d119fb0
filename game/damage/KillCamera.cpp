/*
 * Picks a spot beside the line of fire and keeps a camera turning about the victim for a spell of
 * real time. Frame takes its position from Spot, which measures one or both sides through Try, and
 * stores focus_ and shownAt_. LateUpdate works from those two until showSeconds have passed, then
 * switches the Camera off. Another Frame during that time moves to the new victim and restarts the
 * clock.
 */
#include "game/damage/KillCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

/// `v` turned `degrees` about the world's up axis.
engine::Vec3 TurnedAboutUp(const engine::Vec3& v, float degrees) {
    const float r = degrees * engine::math::kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

/// Metres of clearance kept in front of a wall.
constexpr float kWallMargin = 0.3f;
/// The ray that looks for walls starts this far out, clear of the victim's own colliders.
constexpr float kRayStart = 0.7f;

} // namespace

void KillCamera::Awake() {
    instance = this;
    if (engine::Camera* c = camera()) c->SetEnabled(false);
}

engine::Camera* KillCamera::camera() const { return gameObject().GetComponent<engine::Camera>(); }

float KillCamera::Try(const engine::Vec3& centre, const engine::Vec3& back, float degrees, engine::Vec3& spot) const {
    // `back` is level and of unit length, so distance is measured along the ground and height
    // added on top: 4.5 and 0.9 give a full reach of about 4.59 m.
    const engine::Vec3 offset = TurnedAboutUp(back, degrees) * distance + engine::Vec3{0, height, 0};
    const engine::Vec3 way = engine::math::Normalized(offset);
    const float full = engine::math::Magnitude(offset);
    float reach = full;
    // The hit distance counts from the ray's start, so kRayStart is added back: a wall 2 m along
    // the ray gives 0.7 + 2 - 0.3 = 2.4 m.
    if (auto hit = engine::Physics::Raycast(world(), centre + way * kRayStart, way, full - kRayStart))
        reach = std::max(0.0f, kRayStart + hit->distance - kWallMargin);
    spot = centre + way * reach;
    return reach;
}

engine::Vec3 KillCamera::Spot(const engine::Vec3& victim, const engine::Vec3& shooter) const {
    const engine::Vec3 centre = victim + engine::Vec3{0, centreHeight, 0};
    engine::Vec3 back{shooter.x - centre.x, 0, shooter.z - centre.z};
    // A shooter straight above or below leaves no level direction to normalise, so a fixed one
    // stands in.
    back = engine::math::Magnitude(back) > 1e-4f ? engine::math::Normalized(back) : engine::Vec3{0, 0, -1};
    engine::Vec3 first, second;
    const float reach = Try(centre, back, sideAngle, first);
    if (reach >= nearest) return first;
    const float other = Try(centre, back, -sideAngle, second);
    // Reached only when the first side is closer than `nearest`; the roomier side wins even if it
    // is too close as well, and a tie keeps the first.
    return other > reach ? second : first;
}

void KillCamera::Frame(const engine::Vec3& victim, const engine::Vec3& shooter) {
    focus_ = victim + engine::Vec3{0, centreHeight, 0};
    transform().SetPosition(Spot(victim, shooter));
    transform().LookAt(focus_);
    showing_ = true;
    shownAt_ = world().time().realTime();
    if (engine::Camera* c = camera()) c->SetEnabled(true);
}

void KillCamera::LateUpdate() {
    if (!showing_) return;
    engine::World& w = world();
    if (w.time().realTime() - shownAt_ >= showSeconds) {
        showing_ = false;
        if (engine::Camera* c = camera()) c->SetEnabled(false);
        return;
    }
    // A slow turn round the victim, at the same height and distance.
    const engine::Vec3 offset = transform().position() - focus_;
    // The offset is taken afresh from the current position, so the turn adds up frame by frame: 12
    // degrees a second over 1.8 s makes about 21.6 degrees.
    transform().SetPosition(focus_ + TurnedAboutUp(offset, orbitSpeed * w.time().realDeltaTime()));
    transform().LookAt(focus_);
}

} // namespace game
