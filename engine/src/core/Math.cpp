#include "engine/core/Math.h"

namespace gw::math {

namespace {
float Positive(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 360.f - 1e-4f) a = 0;
    return a;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
    // Inverse of Euler(): q = Ry * Rx * Rz. Read the rotation matrix columns.
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; for R = Ry*Rx*Rz: m[2][1] = -sin(x)
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Positive(x * kRad2Deg), Positive(y * kRad2Deg), Positive(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = SafeNormalize(forwardIn);
    if (glm::length(f) < 0.5f) return Quaternion(1, 0, 0, 0);
    Vector3 up = upIn;
    if (std::fabs(glm::dot(f, SafeNormalize(up))) > 0.9999f) up = Vector3(0, 0, 1);
    Vector3 r = glm::normalize(glm::cross(up, f));
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace gw::math
