#pragma once
// The sky picture most scenes use is a vertical gradient: a panorama whose colour depends only on
// the height of the view direction. Looking it up by direction costs an arc tangent and an arc
// sine per pixel; the same picture, resampled by the sine of the elevation (the height of the
// unit view direction), needs neither: the sky pass reads it with the view direction's height h.
// Its rows run along q = sign(h) (1 - sqrt(1 - |h|)) rather than h itself: q keeps close to
// proportional to the elevation near the poles too, where h hardly changes.

#include "engine/render/Texture.h"

namespace engine {

/// Rows of a gradient made by SkyGradientByHeight: enough that its straight pieces follow the
/// panorama's rows within a step of colour.
inline constexpr int kSkyGradientRows = 1024;

/// True when every row of the RGBA8 panorama is one colour (its columns are alike).
bool IsVerticalGradient(const Texture& panorama);

/// A 1 x `rows` picture: row k holds the panorama's colour (filtered as the GPU filters it, with its
/// wrapping) at q = 1 - 2 (k + 0.5) / rows, from straight up at the top to straight down at the
/// bottom. The panorama spans elevations +90 (its top) to -90 degrees.
Texture SkyGradientByHeight(const Texture& panorama, int rows = kSkyGradientRows);

} // namespace engine
