#pragma once
// Camera maths without GL: view and projection matrices of our left-handed world (the camera
// looks along its +Z with +Y up) and the mapping between screen points and world points.
// Screen points are pixels with the origin at the bottom-left of the screen; their z is the
// distance in front of the camera along its forward axis, in world units.

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine::projection {

/// World to camera space for a camera at `position` turned by `rotation` (scale is ignored).
Mat4 View(const Vec3& position, const Quat& rotation);
/// Camera to clip space; `fieldOfView` is the vertical angle in degrees (typical 60),
/// `aspect` width / height, planes in world units (typical 0.3 and 1000).
Mat4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);

/// The viewport of a normalised rectangle (x, y, width, height; 0..1 of the screen, from the
/// bottom-left) on a screen of `screenWidth` x `screenHeight` pixels, clipped to the screen.
PixelRect ViewportPixels(const Vec4& rect, int screenWidth, int screenHeight);

/// Where the screen point lies in the world for a perspective camera.
Vec3 ScreenToWorld(const Vec3& screenPoint, const Vec3& position, const Quat& rotation, float fieldOfView,
                   const PixelRect& viewport);
/// Where a world point shows on screen (z: distance in front of the camera, negative behind it).
Vec3 WorldToScreen(const Vec3& worldPoint, const Vec3& position, const Quat& rotation, float fieldOfView,
                   const PixelRect& viewport);

} // namespace engine::projection
