#pragma once
// Meshes built from a few numbers: the primitive shapes scene objects are made of.

#include <cstdint>
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

/// The built-in shapes, at their unit sizes (scale them with the object's transform).
enum class PrimitiveShape : std::uint8_t {
    Box,       ///< 1 x 1 x 1, centred
    Sphere,    ///< diameter 1, centred
    Capsule,   ///< height 2 along Y, diameter 1, centred
    Cylinder,  ///< height 2 along Y, diameter 1, centred, capped
    Plane,     ///< 10 x 10 on XZ, facing +Y, centred
};

namespace procedural {

/// A box of `size` (world units), centred on the origin; 24 vertices, 12 triangles.
Mesh Box(const Vec3& size);
/// A UV sphere of `radius`; `segments` around (typical 24), `rings` pole to pole (typical 16).
Mesh Sphere(float radius, int segments = 24, int rings = 16);
/// A capsule along Y: total `height` (at least 2 x radius), hemispherical ends of `radius`.
Mesh Capsule(float radius, float height, int segments = 24, int ringsPerCap = 8);
/// A capped cylinder along Y of `radius` and total `height`.
Mesh Cylinder(float radius, float height, int segments = 24);
/// A flat rectangle on XZ of `size` (x, z), facing +Y, split in `divisions` x `divisions` cells.
Mesh Plane(const Vec2& size, int divisions = 10);

/// The shared unit mesh of a shape (built once per process).
std::shared_ptr<const Mesh> Shared(PrimitiveShape shape);

} // namespace procedural
} // namespace engine
