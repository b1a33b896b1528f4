#pragma once
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Frame conventions: left-handed, +X right, +Y up, +Z forward. Euler angles are degrees, applied
// about Z, then X, then Y.
namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

inline Vec3 forward() { return {0, 0, 1}; }
inline Vec3 up() { return {0, 1, 0}; }
inline Vec3 right() { return {1, 0, 0}; }
inline Quat identity() { return Quat(1, 0, 0, 0); }

/// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }
/// Euler angles in degrees, each in [0, 360).
Vec3 toEuler(const Quat& q);
/// Rotation of `degrees` about `axis`.
Quat angleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward is `forward` and whose up leans towards `up`.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Rotation taking direction `from` onto direction `to`.
Quat fromToRotation(const Vec3& from, const Vec3& to);
/// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
/// Angle in degrees between two directions.
float angle(const Vec3& a, const Vec3& b);
Quat slerp(const Quat& a, const Quat& b, float t);
Quat nlerp(const Quat& a, const Quat& b, float t);
/// Rotates `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float clamp01(float v);
float lerp(float a, float b, float t); // t clamped to 0..1
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
/// Wraps an angle into (-180, 180].
float wrapAngle(float degrees);
/// Signed shortest difference `to - from` in degrees, in (-180, 180].
float deltaAngle(float from, float to);
/// Interpolates angles along the shorter way.
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float moveTowardsAngle(float current, float target, float maxDelta);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
float repeat(float t, float length);
float pingPong(float t, float length);
float sign(float v); // 1 for v >= 0, -1 otherwise
/// Rounds half to even (banker's rounding).
float roundHalfEven(float v);
/// The int versions saturate at the int range and give 0 for NaN.
int roundToIntHalfEven(float v);
/// Rounds half away from zero.
float roundHalfAway(float v);
int roundToIntHalfAway(float v);
/// 2D gradient noise in [0, 1]; 0.5 for non-finite input.
float perlin(float x, float y);
bool approximately(float a, float b);
bool isFinite(const Vec3& v);
bool isFinite(const Quat& q);
float magnitude(const Vec3& v);
Vec3 normalized(const Vec3& v); // zero for a zero vector
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 clampMagnitude(const Vec3& v, float maxLength);

} // namespace math
} // namespace eng
