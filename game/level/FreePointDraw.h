#pragma once
// The draw of a free spawn point, shared by the random placements of hunting and mission levels:
// a point is drawn at random; if it is taken, the first free point above it is taken instead;
// if none is free above it, the draw starts over (free points below it are not searched).
//
// Run as a loop, that never ends once every point is taken, and may take long when only low
// points are free. Take() draws once from the points at or below the highest free one, which
// gives every free point exactly the chance the loop gives it, and reports a full set of points
// instead of looping:
//
//   std::vector<std::int32_t> isallocated(points.size(), 0);
//   if (auto point = FreePointDraw::Take(isallocated, world().random())) Place(*point);
//   else ++notPlaced;

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Random;
} // namespace engine

namespace game {

class FreePointDraw {
public:
    /// Draws a free point of `isallocated` (0 free, 1 taken), marks it taken and returns its
    /// index; nothing when every point is taken (or there are none).
    static std::optional<std::size_t> Take(std::vector<std::int32_t>& isallocated, engine::Random& random);
};

} // namespace game
