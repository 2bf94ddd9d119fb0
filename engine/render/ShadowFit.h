#pragma once
// Where the sun's shadow map lies: a box seen from the light that holds what a camera sees up to
// a distance. The box is square round the bounding sphere of that slice of the view, so its size
// stays the same however the camera turns, and its centre moves in whole map pixels, so shadow
// edges stand still instead of crawling as the view turns. It reaches back towards the sun for
// casters outside the view (a tall building behind the player throws its shadow into the street).

#include "engine/render/RenderFrame.h"

namespace engine {

/// World units towards the sun, beyond the view's slice, in which casters still count.
inline constexpr float kShadowCasterReach = 400;

/// The shadow of `camera`'s view up to `distance` world units (at most its far plane), for a
/// light travelling along `lightDirection` and a map of `mapSize` pixels a side. Sets `enabled`,
/// `lightViewProjection`, `mapSize` and `normalOffset`; the rest keep their defaults.
ShadowSettings FitShadow(const CameraView& camera, const Vec3& lightDirection, float distance, int mapSize,
                         float reach = kShadowCasterReach);

/// Whether the box of `kept` still holds what `fitted` (a later FitShadow of the same light and
/// map size) was fitted to: the same size and turn, at most one map pixel away on any axis (the
/// box has two pixels of margin a side for this). Keeping the box while a view sways keeps the
/// map's still part usable.
bool ShadowHolds(const ShadowSettings& kept, const ShadowSettings& fitted);

} // namespace engine
