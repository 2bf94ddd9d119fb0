#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

ShadowSettings FitShadow(const CameraView& camera, const Vec3& lightDirection, float distance, int mapSize, float reach) {
    ShadowSettings shadow;
    const float far = camera.farPlane;
    const float slice = std::clamp(distance, camera.nearPlane, far);
    // The corners of the view's slice: each far corner drawn in along its ray from the camera.
    const Mat4 inverse = glm::inverse(camera.projection * camera.view);
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 4; ++i) {
        const Vec4 ndc{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, 0, 1};
        Vec4 n = inverse * Vec4{ndc.x, ndc.y, -1, 1};
        Vec4 f = inverse * Vec4{ndc.x, ndc.y, 1, 1};
        corners[static_cast<std::size_t>(i)] = Vec3(n) / n.w;
        corners[static_cast<std::size_t>(i) + 4] = camera.position + (Vec3(f) / f.w - camera.position) * (slice / far);
    }
    Vec3 centre{0};
    for (const Vec3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, glm::distance(c, centre));
    // Up to a whole quarter metre: the rounding of a turned view's corners leaves the box as it
    // was, so a map drawn for it stays usable (the renderer keeps the still casters' part).
    const int size = std::max(mapSize, 1);
    radius = std::max(radius, 0.01f);
    radius += 2 * (2 * radius / static_cast<float>(size));  // two pixels of margin (ShadowHolds)
    radius = std::ceil(radius * 4) / 4;

    const Vec3 forward = math::Normalized(lightDirection);
    const Vec3 hint = std::abs(forward.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const Vec3 right = math::Normalized(glm::cross(hint, forward));
    const Vec3 up = glm::cross(forward, right);
    const float texel = 2 * radius / static_cast<float>(size);
    const float x = std::floor(glm::dot(centre, right) / texel) * texel;
    const float y = std::floor(glm::dot(centre, up) / texel) * texel;
    // Along the light in whole map pixels too, one more deep so the slice still fits.
    const float zNear = std::floor((glm::dot(centre, forward) - radius - reach) / texel) * texel;
    const float depth = 2 * radius + reach + texel;

    // Rows: across the map, up the map, along the light; x and y over -radius..radius and the
    // depth from zNear over `depth` go to -1..1.
    Mat4 m(0);
    const float k = 2 / depth;
    for (int j = 0; j < 3; ++j) {
        m[j][0] = right[j] / radius;
        m[j][1] = up[j] / radius;
        m[j][2] = forward[j] * k;
    }
    m[3][0] = -x / radius;
    m[3][1] = -y / radius;
    m[3][2] = -zNear * k - 1;
    m[3][3] = 1;
    shadow.enabled = true;
    shadow.lightViewProjection = m;
    shadow.mapSize = size;
    shadow.normalOffset = 1.5f * texel;
    return shadow;
}

bool ShadowHolds(const ShadowSettings& kept, const ShadowSettings& fitted) {
    if (!kept.enabled || !fitted.enabled || kept.mapSize != fitted.mapSize) return false;
    const Mat4& a = kept.lightViewProjection;
    const Mat4& b = fitted.lightViewProjection;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            if (a[c][r] != b[c][r]) return false;
    // One map pixel in the light's clip space: 2 / size across; along the light, the same world
    // length scaled as the depth is.
    const float radius = 1 / glm::length(Vec3(a[0][0], a[1][0], a[2][0]));
    const float pixel = 2 / static_cast<float>(std::max(kept.mapSize, 1));
    const float pixelDeep = pixel * radius * glm::length(Vec3(a[0][2], a[1][2], a[2][2]));
    const float slack = 1.001f;
    return std::abs(a[3][0] - b[3][0]) <= pixel * slack && std::abs(a[3][1] - b[3][1]) <= pixel * slack &&
           std::abs(a[3][2] - b[3][2]) <= pixelDeep * slack;
}

} // namespace engine
