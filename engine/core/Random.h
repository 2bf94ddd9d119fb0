#pragma once
// The one seedable source of randomness. The same seed gives the same sequence on every platform
// and compiler: the generator is a PCG32 and every mapping to ranges, points and rotations is our
// own integer and plain float arithmetic (no standard distributions, no trigonometry).

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    /// Seeded with a fixed default, so an unseeded source is still reproducible.
    Random();
    explicit Random(std::uint64_t seed);

    /// Restarts the sequence; any 64-bit value is a valid seed.
    void Seed(std::uint64_t seed);

    /// The next raw 32-bit output.
    std::uint32_t NextUInt();

    /// Integer in [min, maxExclusive), without modulo bias. Returns min if maxExclusive <= min.
    int Range(int min, int maxExclusive);
    /// Float in [min, maxInclusive] (both ends reachable); swapped bounds give a value between them.
    float Range(float min, float maxInclusive);
    /// Float in [0, 1], both ends reachable, in steps of 1/(2^24 - 1).
    float Value();

    /// Point uniformly distributed in the ball of radius 1 (length <= 1).
    Vec3 InsideUnitSphere();
    /// Direction uniformly distributed on the sphere of radius 1.
    Vec3 OnUnitSphere();
    /// Unit quaternion uniformly distributed over all rotations.
    Quat UniformRotation();

private:
    /// Uniform in [-1, 1]; the building block of the rejection samplers.
    float Signed();

    std::uint64_t state_ = 0;
};

} // namespace engine
