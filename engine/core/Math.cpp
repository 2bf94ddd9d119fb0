/*
 * Implements the engine's scalar, vector, colour, angle and quaternion helpers as stateless
 * functions. Degrees are turned into radians only at the calls into glm or the standard library.
 * Interpolations pass t through Clamp01, so they don't overshoot, and angle helpers build on
 * WrapAngle. Degenerate directions are caught by Normalized, whose exact zero result its callers
 * compare against before building a rotation.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine::math {

float Clamp(float value, float min, float max) { return std::min(std::max(value, min), max); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Also works for a descending range: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float value) { return a == b ? 0.0f : Clamp01((value - a) / (b - a)); }

// Shifts by half a turn, takes the remainder and shifts back: 270 becomes 450, then 90, then -90.
// Exactly 180 comes out as -180.
float WrapAngle(float degrees) {
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign of its first operand, so negative input needs one more turn.
    if (wrapped < 0) wrapped += 360.0f;
    return wrapped - 180.0f;
}
float DeltaAngle(float current, float target) { return WrapAngle(target - current); }
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 delta = target - current;
    float length = glm::length(delta);
    // The zero test still matters when maxDelta is negative, where the division below would be 0 /
    // 0.
    if (length <= maxDelta || length == 0.0f) return target;
    return current + delta / length * maxDelta;
}

Quat Euler(const Vec3& degrees) {
    Quat yaw = glm::angleAxis(degrees.y * kDeg2Rad, kUp);
    Quat pitch = glm::angleAxis(degrees.x * kDeg2Rad, kRight);
    Quat roll = glm::angleAxis(degrees.z * kDeg2Rad, kForward);
    // The rightmost factor acts first, so this order must match the decomposition in EulerAngles.
    return yaw * pitch * roll;
}

static float Positive360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Snaps rounding noise such as -0.00001, which would otherwise read as almost a full turn, to
    // 0.
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

Vec3 EulerAngles(const Quat& input) {
    // Decompose R = Ry * Rx * Rz. With that order the matrix element m[2][1] (row 1, column 2)
    // is -sin(pitch), which fixes the pitch first; yaw and roll follow from the rest.
    Quat q = glm::normalize(input);
    glm::mat3 m = glm::mat3_cast(q);
    float sinPitch = -m[2][1];
    // Rounding can push the element just past 1, where asin returns NaN.
    sinPitch = Clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::fabs(sinPitch) < 0.99999f) {
        // Both arguments carry the same factor cos(pitch), which cancels in atan2 while it is
        // above zero.
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        // With no roll the first column is (cos yaw, 0, -sin yaw), which the line above reads.
        roll = 0.0f;
    }
    return {Positive360(pitch * kRad2Deg), Positive360(yaw * kRad2Deg), Positive360(roll * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = Normalized(axis);
    if (n == Vec3{0}) return Quat{1, 0, 0, 0};
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = Normalized(forward);
    if (z == Vec3{0}) return Quat{1, 0, 0, 0};
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight along `up`: any right axis perpendicular to forward will do.
        x = glm::cross(std::fabs(z.y) < 0.9f ? kUp : kForward, z);
    }
    // The cross product is shorter than 1 unless `up` is perpendicular to forward.
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    glm::mat3 basis(x, y, z);
    return glm::normalize(glm::quat_cast(basis));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    // q and -q are the same rotation; flipping the sign picks the nearer one.
    Quat target = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, target, Clamp01(t)));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    Quat target = glm::dot(a, b) < 0 ? -b : b;
    t = Clamp01(t);
    return glm::normalize(a * (1.0f - t) + target * t);
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // A quaternion holds half the angle: a 90 degree turn against identity has dot 0.7071, acos
    // 45, doubled 90.
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

float Angle(const Vec3& a, const Vec3& b) {
    float denominator = glm::length(a) * glm::length(b);
    if (denominator < 1e-12f) return 0.0f;
    return std::acos(Clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // 90 degrees apart with maxDegrees 30 gives t = 1/3. A negative step is clamped to 0 by Slerp.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = Normalized(from), b = Normalized(to);
    if (a == Vec3{0} || b == Vec3{0}) return Quat{1, 0, 0, 0};
    float d = glm::dot(a, b);
    // Opposite directions have no unique axis, so take a half turn about any perpendicular one.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float Magnitude(const Vec3& v) { return glm::length(v); }
Vec3 Normalized(const Vec3& v) {
    float length = glm::length(v);
    return length > 1e-12f ? v / length : Vec3{0};
}

} // namespace engine::math
