#include "game/level/FreePointDraw.h"

#include "engine/core/Random.h"

namespace game {

std::optional<std::size_t> FreePointDraw::Take(std::vector<std::int32_t>& isallocated, engine::Random& random) {
    std::size_t highestFree = isallocated.size();
    for (std::size_t i = isallocated.size(); i-- > 0;)
        if (isallocated[i] == 0) {
            highestFree = i;
            break;
        }
    if (highestFree == isallocated.size()) return std::nullopt;
    // A draw above the highest free point would be drawn again: draw among the others at once.
    std::size_t point = static_cast<std::size_t>(random.Range(0, static_cast<int>(highestFree) + 1));
    while (isallocated[point] != 0) ++point;  // ends at highestFree at the latest
    isallocated[point] = 1;
    return point;
}

} // namespace game
