#pragma once
// The game's math conventions over GLM. World: +X right, +Y up, +Z forward (left-handed).
// Angles are degrees. Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward):
// roll, then pitch, then yaw; a positive pitch tips the forward vector down.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
}  // namespace vec3

namespace math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;
inline constexpr float Epsilon = 1e-6f;

// Scalars
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where `v` lies between a and b, in [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
/// Shortest signed difference between two angles, in (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
bool Approximately(float a, float b);

// Vectors
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
/// Directions interpolated spherically, lengths linearly; t clamped to [0, 1].
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
/// Unsigned angle in degrees, [0, 180].
float Angle(const Vector3& a, const Vector3& b);
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 Normalized(const Vector3& v);  ///< zero stays zero
float Magnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);

// Rotations
Quaternion Identity();
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
/// Each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Inverse(const Quaternion& q);
/// Degrees between two orientations, [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);

/// "(x, y, z)" with two decimals each.
std::string ToString(const Vector3& v);
std::string ToString(const Vector2& v);

}  // namespace math
}  // namespace engine
