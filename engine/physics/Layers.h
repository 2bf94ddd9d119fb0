#pragma once
// Physics layers and the layer masks of ray casts. An object's layer is 0..31; a mask has bit
// (1 << layer) set for every layer a query may hit.

#include <cstdint>

namespace engine {

/// Bit of one layer (0..31) in a layer mask.
constexpr std::int32_t LayerBit(int layer) {
    return static_cast<std::int32_t>(std::uint32_t{1} << static_cast<unsigned>(layer));
}

/// Every layer.
inline constexpr std::int32_t kAllLayers = -1;

/// Objects on this layer are skipped by ray casts that use the default layers.
inline constexpr int kIgnoreRaycastLayer = 2;
/// Layers of things a shot passes through (shallow water, foliage, helper volumes); hit rays
/// that use kIgnoreWalkThruLayers skip them.
inline constexpr int kWalkThruLayer = 4;
inline constexpr int kWalkThruLayer26 = 26;
inline constexpr int kWalkThruLayer27 = 27;
inline constexpr int kWalkThruLayer29 = 29;

/// The layers a ray cast hits when no mask is given: every layer except kIgnoreRaycastLayer.
inline constexpr std::int32_t kDefaultRaycastLayers = ~LayerBit(kIgnoreRaycastLayer);

/// Every layer except 2, 4, 26, 27 and 29 (bit pattern 0xD3FFFFEB).
inline constexpr std::int32_t kIgnoreWalkThruLayers = -738197525;
static_assert(kIgnoreWalkThruLayers == ~(LayerBit(kIgnoreRaycastLayer) | LayerBit(kWalkThruLayer) |
                                         LayerBit(kWalkThruLayer26) | LayerBit(kWalkThruLayer27) |
                                         LayerBit(kWalkThruLayer29)),
              "kIgnoreWalkThruLayers must leave out exactly the named layers");

} // namespace engine
