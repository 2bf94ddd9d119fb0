#pragma once
// Vector maths for the whole engine and game.
//
// Axis convention, used everywhere: Y is up, +Z is forward, +X is right. Angles are in degrees.
// A positive yaw (about +Y) turns +Z toward +X; a positive pitch (about +X) looks down; a positive
// roll (about +Z) tips +Y toward -X. Euler angles apply roll (Z) first, then pitch (X), then yaw (Y).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

float Clamp(float value, float min, float max);
float Clamp01(float value);
/// Linear interpolation with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float InverseLerp(float a, float b, float value);
/// Signed shortest difference from `current` to `target`, in -180..180 degrees.
float DeltaAngle(float current, float target);
/// Interpolates angles the shortest way round (t clamped to 0..1).
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Wraps an angle into -180..180 degrees.
float WrapAngle(float degrees);

/// Rotation from Euler angles in degrees (roll about Z, then pitch about X, then yaw about Y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
/// Euler angles in degrees, each in 0..360, such that Euler(EulerAngles(q)) == q.
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
/// A zero `forward` gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Spherical interpolation, t clamped to 0..1, taking the shorter arc.
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Normalised linear interpolation, t clamped to 0..1, taking the shorter arc.
Quat Nlerp(const Quat& a, const Quat& b, float t);
/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
/// Angle in degrees between two directions (0..180).
float Angle(const Vec3& a, const Vec3& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat FromToRotation(const Vec3& from, const Vec3& to);

float Distance(const Vec3& a, const Vec3& b);
float Magnitude(const Vec3& v);
/// Unit vector, or zero for a (near) zero vector.
Vec3 Normalized(const Vec3& v);

} // namespace math
} // namespace engine
