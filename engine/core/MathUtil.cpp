/*
 * Computes rotations, interpolation, angle wrapping, damping, rounding and noise as free functions
 * that store nothing between calls; a damped motion's velocity lives with the caller. Angles are
 * degrees outside and turn into radians around the trigonometry. The rotation builders lean on
 * normalized() returning an exact zero vector for a direction too short to use, and answer that
 * with the identity. The angle helpers rest on repeat(), which deltaAngle() turns into the shorter
 * signed way for lerpAngle() and moveTowardsAngle().
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng::math {

Quat angleAxis(float degrees, const Vec3& axis) {
    Vec3 a = normalized(axis);
    if (a == Vec3(0)) return identity();
    return glm::angleAxis(degrees * kDeg2Rad, a);
}

Quat euler(const Vec3& d) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return angleAxis(d.y, up()) * angleAxis(d.x, right()) * angleAxis(d.z, forward());
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    // fmod keeps the sign of its input, so -450 leaves -90 and becomes 270. A tiny negative can
    // round up to exactly 360 here, which the next check takes back to 0.
    if (r < 0) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    // Snap tiny negative rounding (e.g. -1e-6 -> 359.999) back to zero.
    if (360.f - r < 1e-4f) r = 0.f;
    return r;
}

Vec3 toEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q); // m[col][row]
    auto at = [&](int r, int c) { return m[c][r]; };
    float sx = -at(1, 2);
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // With pitch within about 0.26 degrees of straight up or down, both atan2 calls would work on
    // values close to zero, and yaw and roll turn about nearly the same axis.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: fold the roll into yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.f;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& fwdIn, const Vec3& upIn) {
    Vec3 f = normalized(fwdIn);
    if (f == Vec3(0)) return identity();
    Vec3 u = normalized(upIn);
    Vec3 r = glm::cross(u, f); // left-handed: right = up x forward
    if (glm::dot(r, r) < 1e-12f) {
        // Up missing or parallel to forward: lean on world up, or when looking straight up or down, tip the
        // up axis back or forward as pitching there from +Z would.
        Vec3 helper = std::abs(f.y) < 0.999f ? Vec3(0, 1, 0) : Vec3(0, 0, f.y > 0 ? -1.f : 1.f);
        r = glm::cross(helper, f);
    }
    r = glm::normalize(r);
    // The up passed in need not be perpendicular to forward, so it is rebuilt from the other two
    // axes; quat_cast needs a true rotation matrix.
    u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns are the rotated axes
    return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = normalized(from), b = normalized(to);
    if (a == Vec3(0) || b == Vec3(0)) return identity();
    float d = glm::dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions leave the axis open, so any perpendicular one serves for the half turn.
    // From +X to -X the cross with X is zero, and the cross with Y gives -Z instead.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    return glm::normalize(glm::rotation(a, b));
}

float angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps rounding out of
    // acos. Dots above 0.999999, about 0.16 degrees apart or less, count as equal.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return d > 0.999999f ? 0.f : 2.f * std::acos(d) * kRad2Deg;
}

float angle(const Vec3& a, const Vec3& b) {
    float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0.f;
    return std::acos(std::clamp(glm::dot(a, b) / den, -1.f, 1.f)) * kRad2Deg;
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat bb = glm::dot(a, b) < 0 ? -b : b; // the shorter way round
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float a = angle(from, to);
    // Also avoids dividing by zero below. Otherwise the step is a share of the whole angle: 30
    // degrees out of 90 gives t = 1/3.
    if (a == 0.f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / a));
}

// NaN fails both comparisons and comes back unchanged, through clamp01 as well.
float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.f, 1.f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for falling ranges too: a = 10, b = 0, v = 8 gives -2 / -10 = 0.2. Equal ends give 0
// instead of a division by zero.
float inverseLerp(float a, float b, float v) { return a == b ? 0.f : clamp01((v - a) / (b - a)); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

float repeat(float t, float length) {
    if (length <= 0) return 0.f;
    // floor rather than truncation makes negatives wrap upwards: -30 with length 360 gives 330.
    // The clamp absorbs rounding, so the result can equal length itself.
    return clamp(t - std::floor(t / length) * length, 0.f, length);
}

float pingPong(float t, float length) {
    if (length <= 0) return 0.f;
    // One full period is there and back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
    t = repeat(t, length * 2.f);
    return length - std::abs(t - length);
}

float wrapAngle(float d) {
    // 270 becomes repeat(450, 360) - 180 = -90. The next line moves -180 to 180 so that a half
    // turn has one form.
    float r = repeat(d + 180.f, 360.f) - 180.f;
    return r == -180.f ? 180.f : r;
}

float deltaAngle(float from, float to) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20 below.
    float d = repeat(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = magnitude(d);
    // The zero test matters for a negative maxDistance, which the first test lets through to the
    // division by len.
    if (len <= maxDistance || len == 0.f) return target;
    return current + d / len * maxDistance;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at current + d, not target, to go the shorter way: 350 towards 10 by 5 heads for 370
    // and gives 355.
    return moveTowards(current, current + d, maxDelta);
}

// Follows a critically damped spring. The caller keeps velocity between calls, one variable for
// each value being smoothed.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // A cheap approximation of exp(-x) that stays between 0 and 1 for x >= 0, so long frames do
    // not make the motion blow up.
    float ex = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance chased: maxSpeed 10 with smoothTime 0.5 pulls from at
    // most 5 away. The target is moved to match, and the guard below compares with the original
    // one.
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * ex;
    float out = target + (change + temp) * ex;
    if ((original - current > 0.f) == (out > original)) { // overshoot guard
        out = original;
        velocity = dt > 0 ? (out - original) / dt : 0.f;
    }
    return out;
}

// Each axis is damped by itself, so maxSpeed limits the axes separately, not the vector's length.
Vec3 smoothDamp(const Vec3& c, const Vec3& t, Vec3& v, float smoothTime, float dt, float maxSpeed) {
    return {smoothDamp(c.x, t.x, v.x, smoothTime, dt, maxSpeed),
            smoothDamp(c.y, t.y, v.y, smoothTime, dt, maxSpeed),
            smoothDamp(c.z, t.z, v.z, smoothTime, dt, maxSpeed)};
}

float sign(float v) { return v >= 0.f ? 1.f : -1.f; }

float roundHalfEven(float v) {
    // Worked out by hand rather than with nearbyint, which follows whatever rounding mode the process is in.
    if (!std::isfinite(v)) return v;
    float f = std::floor(v);
    float frac = v - f; // exact for floats
    if (frac > 0.5f) return f + 1.f;
    if (frac < 0.5f) return f;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3,
    // which is odd, so it gives -2.
    return std::fmod(f, 2.f) == 0.f ? f : f + 1.f;
}
float roundHalfAway(float v) { return std::round(v); }

namespace {
// Out-of-range floats to int are undefined; saturate instead, with NaN as 0.
int toIntSaturated(float r) {
    if (std::isnan(r)) return 0;
    // INT_MAX has no exact float, so the test is against 2^31, the first float too large for int.
    if (r >= 2147483648.f) return INT_MAX;
    if (r <= -2147483648.f) return INT_MIN;
    return int(r);
}
} // namespace

int roundToIntHalfEven(float v) { return toIntSaturated(roundHalfEven(v)); }
int roundToIntHalfAway(float v) { return toIntSaturated(std::round(v)); }

namespace {
const unsigned char kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
// The mask wraps sums above 255 and negative cells alike: -1 reads entry 255.
inline int perm(int i) { return kPerm[i & 255]; }
// Slope is zero at 0 and 1, so neighbouring cells join without visible creases.
inline float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
inline float grad(int h, float x, float y) {
    // The low three bits pick one of eight directions; each result is the dot product of that
    // direction with the offset from the corner.
    switch (h & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}
} // namespace

float perlin(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    // The lattice repeats every 256 cells; wrapping first keeps huge coordinates inside int range.
    int xi = int(std::fmod(fx, 256.f)), yi = int(std::fmod(fy, 256.f));
    float xf = x - fx, yf = y - fy;
    float u = fade(xf), v = fade(yf);
    // Hashes the cell's four corners; the first letter of each name is the x side, the second the
    // y side. Neighbouring cells hash a shared corner alike, which keeps the noise continuous.
    int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    float x1 = lerpUnclamped(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    float x2 = lerpUnclamped(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    float n = lerpUnclamped(x1, x2, v); // about -1..1
    // At whole-number coordinates the offsets and weights are zero, so n is 0 and the result 0.5.
    return clamp01(n * 0.5f + 0.5f);
}

bool approximately(float a, float b) {
    // The tolerance is 1e-6 up to magnitude 1 and grows with the larger value beyond it: about
    // 0.001 near 1000.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
float magnitude(const Vec3& v) { return std::sqrt(glm::dot(v, v)); }
Vec3 normalized(const Vec3& v) {
    float m = magnitude(v);
    // Callers compare the result with Vec3(0), so the fallback must stay exactly zero. A NaN
    // length fails the test and gives zero too.
    return m > 1e-5f ? v / m : Vec3(0);
}
Vec3 projectOnPlane(const Vec3& v, const Vec3& n) {
    float d = glm::dot(n, n);
    if (d < 1e-15f) return v;
    // Dividing by the squared length lets n have any length: v = (2, 3, 4) and n = (0, 2, 0) give
    // (2, 0, 4).
    return v - n * (glm::dot(v, n) / d);
}
Vec3 clampMagnitude(const Vec3& v, float maxLength) {
    float m = magnitude(v);
    // (3, 4, 0) with limit 2.5 is scaled by 0.5. The m > 0 test prevents a division by zero when
    // maxLength is negative.
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

} // namespace eng::math
