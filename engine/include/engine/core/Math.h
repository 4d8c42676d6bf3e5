#pragma once
// Vector, rotation and colour types every module shares. Rotations are quaternions;
// Euler helpers use degrees, applied in the order Z, X, Y (roll, pitch, yaw) like most
// first-person cameras expect: yaw about +Y, pitch about +X, roll about +Z.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace gw {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }

/// Rotation from Euler angles in degrees (pitch about X, yaw about Y, roll about Z).
inline Quaternion Euler(const Vector3& degrees) {
    Quaternion y = glm::angleAxis(degrees.y * kDeg2Rad, Vector3(0, 1, 0));
    Quaternion x = glm::angleAxis(degrees.x * kDeg2Rad, Vector3(1, 0, 0));
    Quaternion z = glm::angleAxis(degrees.z * kDeg2Rad, Vector3(0, 0, 1));
    return y * x * z;
}
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

/// Euler angles in degrees, each in [0, 360), the inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);

/// Rotation that looks along `forward` with `up` as the up hint.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
/// Signed angle in (-180, 180] for an angle given in degrees (350 -> -10).
inline float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline Vector3 SafeNormalize(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : Vector3(0);
}

}  // namespace math
}  // namespace gw
