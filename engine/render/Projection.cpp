/*
 * Computes camera matrices and converts between screen and world points, keeping no state.
 * ScreenToWorld and WorldToScreen go through the same stages in opposite order: pixels, -1..1
 * across the viewport, camera space, world. They work straight from the field of view, without the
 * matrices, so a change to the projection has to be made in both places.
 */
#include "engine/render/Projection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::projection {
namespace {
float Aspect(const PixelRect& viewport) {
    return viewport.height > 0 ? static_cast<float>(viewport.width) / static_cast<float>(viewport.height) : 1.0f;
}
// Half the visible height one unit ahead of the camera: 90 degrees gives tan 45 = 1. Multiplied by
// a depth, it gives the half height there.
float HalfHeightAtUnitDistance(float fieldOfView) { return std::tan(fieldOfView * 0.5f * math::kDeg2Rad); }
} // namespace

Mat4 View(const Vec3& position, const Quat& rotation) {
    const Mat4 pose = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
    return glm::inverse(pose);
}

Mat4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    // The limits keep the tangent finite and above zero, and the far plane beyond the near one, so
    // the matrix has no division by zero.
    fieldOfView = math::Clamp(fieldOfView, 0.01f, 179.0f);
    nearPlane = std::max(nearPlane, 1e-4f);
    farPlane = std::max(farPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

PixelRect ViewportPixels(const Vec4& rect, int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    // Edges are rounded, not sizes, so adjoining viewports meet without gap or overlap: on 101
    // pixels, two halves become 0..51 and 51..101.
    const int x0 = static_cast<int>(std::lround(math::Clamp01(rect.x) * w));
    const int y0 = static_cast<int>(std::lround(math::Clamp01(rect.y) * h));
    const int x1 = static_cast<int>(std::lround(math::Clamp01(rect.x + rect.z) * w));
    const int y1 = static_cast<int>(std::lround(math::Clamp01(rect.y + rect.w) * h));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

Vec3 ScreenToWorld(const Vec3& screenPoint, const Vec3& position, const Quat& rotation, float fieldOfView,
                   const PixelRect& viewport) {
    const float w = static_cast<float>(std::max(viewport.width, 1));
    const float h = static_cast<float>(std::max(viewport.height, 1));
    const float ndcX = (screenPoint.x - static_cast<float>(viewport.x)) / w * 2 - 1;
    const float ndcY = (screenPoint.y - static_cast<float>(viewport.y)) / h * 2 - 1;
    // With 90 degrees, a 200 x 100 viewport at the origin and the point (200, 100, 10), both
    // coordinates are 1 and the half height is 10, so local is (20, 10, 10).
    const float halfHeight = HalfHeightAtUnitDistance(fieldOfView) * screenPoint.z;
    const Vec3 local{ndcX * halfHeight * Aspect(viewport), ndcY * halfHeight, screenPoint.z};
    return position + rotation * local;
}

Vec3 WorldToScreen(const Vec3& worldPoint, const Vec3& position, const Quat& rotation, float fieldOfView,
                   const PixelRect& viewport) {
    const Vec3 local = glm::inverse(rotation) * (worldPoint - position);
    // Avoids dividing by zero in the camera's own plane. Negative depths pass through, so points
    // behind the camera come out mirrored and callers must check the returned z, which is the
    // unadjusted one.
    const float depth = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    const float halfHeight = HalfHeightAtUnitDistance(fieldOfView) * depth;
    const float ndcX = local.x / (halfHeight * Aspect(viewport));
    const float ndcY = local.y / halfHeight;
    return {static_cast<float>(viewport.x) + (ndcX * 0.5f + 0.5f) * static_cast<float>(viewport.width),
            static_cast<float>(viewport.y) + (ndcY * 0.5f + 0.5f) * static_cast<float>(viewport.height), local.z};
}

} // namespace engine::projection
