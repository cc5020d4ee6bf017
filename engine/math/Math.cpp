/*
 * Implements the scalar, vector and rotation helpers, with angles in degrees at the interface and
 * radians only inside. The clamped variants limit t and share the formula of the unclamped ones.
 * Degenerate input such as a zero vector or equal bounds is caught before the division it would
 * break. The rotation functions build on each other: Euler on AngleAxis, LookRotation on
 * FromToRotation, and RotateTowards on Angle and SlerpUnclamped.
 */
#include "engine/math/Math.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine::math {

// The upper bound is applied last, so it wins if lo > hi.
float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Also works for a descending range: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}
// Floor rather than truncation brings negatives into range: -30 with length 360 gives -30 + 360 =
// 330. The clamp absorbs rounding at the ends.
float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
// From 10 to 350 the difference of 340 exceeds 180 and becomes -20; from 350 to 10, -340 wraps to
// 20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) {
        d -= 360.f;
    }
    return d;
}
// The tolerance is relative for magnitudes above 1 and a fixed 1e-6 below that, so values near
// zero can still match.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
float Magnitude(const Vector3& v) {
    return glm::length(v);
}
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
Vector3 Normalized(const Vector3& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector3(0);
}

// From (2, 0, 0) to (0, 4, 0) at t = 0.5 the direction turns 45 degrees and the length is 3.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to turn, so blend the points directly.
    if (la < Epsilon || lb < Epsilon) {
        return Lerp(a, b, t);
    }
    Vector3 da = a / la, db = b / lb;
    float length = la + (lb - la) * t;
    float cosAngle = Clamp(glm::dot(da, db), -1.f, 1.f);
    float angle = std::acos(cosAngle);
    // Nearly parallel directions give a cross product too short to serve as an axis; a straight
    // blend is close enough here.
    if (angle < 1e-5f) {
        return Normalized(da + (db - da) * t) * length;
    }
    Vector3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about any axis perpendicular to a.
        axis = glm::cross(da, std::fabs(da.x) < 0.9f ? vec3::right : vec3::up);
    }
    Quaternion r = glm::angleAxis(angle * t, glm::normalize(axis));
    return (r * da) * length;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters when maxDistanceDelta is negative: the first comparison then fails,
    // and d / dist would divide by zero.
    if (dist <= maxDistanceDelta || dist == 0.f) {
        return target;
    }
    return current + d / dist * maxDistanceDelta;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    float sq = glm::dot(n, n);
    if (sq < Epsilon) {
        return v;
    }
    // Dividing by the squared length means n need not be unit length.
    return v - n * glm::dot(v, n) / sq;
}

Vector3 Project(const Vector3& v, const Vector3& n) {
    float sq = glm::dot(n, n);
    if (sq < Epsilon) {
        return Vector3(0);
    }
    return n * glm::dot(v, n) / sq;
}

float Angle(const Vector3& a, const Vector3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) {
        return 0.f;
    }
    // Rounding can push the cosine just past 1, where acos returns NaN.
    return std::acos(Clamp(glm::dot(a, b) / denom, -1.f, 1.f)) * Rad2Deg;
}

// The sign is positive when the turn from `from` to `to` is counter-clockwise about axis by the
// right-hand rule; a zero product counts as positive.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -a : a;
}

Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    if (n == Vector3(0)) {
        return Identity();
    }
    return glm::angleAxis(degrees * Deg2Rad, n);
}

// The rightmost factor acts first. EulerAngles inverts exactly this order, so change both
// together.
Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, vec3::up) * AngleAxis(x, vec3::right) * AngleAxis(z, vec3::forward);
}
Quaternion Euler(const Vector3& d) {
    return Euler(d.x, d.y, d.z);
}

namespace {
// -90 becomes 270. Values within 1e-4 of a full turn become 0, so rounding noise around zero does
// not read as 359.9999.
float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) {
        a += 360.f;
    }
    if (a >= 360.f - 1e-4f) {
        a = 0.f;
    }
    return a;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // M = Ry * Rx * Rz; row 1 is (cx sz, cx cz, -sx). glm is column-major: m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1];
    float x, y, z;
    // m12 is -sin x. Near 1 in size, cos x is almost zero and both atan2 calls below would work on
    // noise.
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With z taken as 0, column 0 is (cos y, 0, -sin y), which gives the yaw directly.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (a == Vector3(0) || b == Vector3(0)) {
        return Identity();
    }
    return glm::rotation(a, b);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (f == Vector3(0)) {
        return Identity();
    }
    Vector3 r = glm::cross(up, f);
    // With up parallel to the view direction no right vector exists, so take the direct turn from
    // forward and let the roll fall out of it.
    if (glm::length(r) < 1e-6f) {
        return FromToRotation(vec3::forward, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same orientation; flipping b when the dot product is negative takes the
    // shorter way round.
    Quaternion bb = glm::dot(a, b) < 0.f ? -b : b;
    Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                 a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion bb = glm::dot(a, b) < 0.f ? -b : b;
    float cosTheta = Clamp(glm::dot(a, bb), -1.f, 1.f);
    // For small angles sin(theta) nears zero and the weights lose precision, so a normalized
    // linear blend stands in.
    if (cosTheta > 0.9995f) {
        return LerpUnclamped(a, bb, t);
    }
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return glm::normalize(
        Quaternion(wa * a.w + wb * bb.w, wa * a.x + wb * bb.x, wa * a.y + wb * bb.y, wa * a.z + wb * bb.z));
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

// The absolute value treats q and -q as equal, and the dot product is the cosine of half the
// angle: 0.7071 gives 2 * 45 = 90. Differences under about 0.16 degrees report 0.
float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return d > 0.999999f ? 0.f : 2.f * std::acos(d) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) {
        return to;
    }
    // With 90 degrees to go and 30 allowed, t is 1/3; the cap at 1 prevents overshooting.
    return SlerpUnclamped(from, to, std::min(1.f, maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

std::string ToString(const Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
std::string ToString(const Vector2& v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

}  // namespace engine::math
