/*
 * Extracts camera planes from a matrix and tests spheres against them.
 */
#include "engine/math/Frustum.h"

namespace engine {

Frustum Frustum::FromViewProjection(const Matrix4& m) {
    const Vector4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vector4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vector4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vector4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // Clip space keeps -w <= x <= w, so the left plane is w + x >= 0; y and z follow suit.
    Frustum f{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
    for (auto& p : f.planes) {
        // Scales d too, making plane distances comparable with a radius.
        p /= glm::length(Vector3(p));
    }
    return f;
}

bool Frustum::SphereVisible(const Vector3& c, float r) const {
    for (const auto& p : planes) {
        if (glm::dot(Vector3(p), c) + p.w < -r) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
