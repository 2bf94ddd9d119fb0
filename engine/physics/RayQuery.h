#pragma once
// What a physics ray cast asks for and what it finds.

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace engine {

class PhysicsBody;

/// Whether a query reports trigger colliders.
enum class QueryTriggers : std::uint8_t {
    Collide,  ///< triggers are hit like any collider (the default)
    Ignore,   ///< triggers are passed through
};

/// Longest ray a query walks, metres; longer ones are cut to it.
inline constexpr float kMaxRayDistance = 1e6f;

/// A ray: from `origin` along the unit vector `direction` for at most `maxDistance` metres,
/// hitting colliders whose layer bit is in `layerMask`.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    float maxDistance = 1000;
    std::int32_t layerMask = kDefaultRaycastLayers;
    QueryTriggers triggers = QueryTriggers::Collide;
};

/// One collider struck by a ray. Colliders the ray starts inside are not reported.
struct RayHit {
    Vec3 point{0};      ///< world point where the ray enters the shape
    Vec3 normal{0};     ///< unit surface normal there, facing the ray
    float distance = 0; ///< metres from the ray's origin
    PhysicsBody* body = nullptr;
    std::size_t part = 0;  ///< which of the body's shapes was struck
};

} // namespace engine
