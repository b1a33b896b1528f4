#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace eng {
namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(0x5EED);
    return e;
}
// 24 random bits give every float in [0, 1] on an even grid, both ends included.
float unit() { return float(engine()() >> 40) / float((1u << 24) - 1); }
} // namespace

void Random::seed(uint64_t s) { engine().seed(s); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(engine()() % span));
}

float Random::range(float min, float max) {
    float u = unit();
    // min + (max - min) can round past max: give the top of the grid exactly and clamp the rest.
    float v = u >= 1.f ? max : min + (max - min) * u;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}
float Random::value() { return unit(); }

Vec3 Random::onUnitSphere() {
    float z = range(-1.f, 1.f);
    float a = range(0.f, 2.f * math::kPi);
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(unit()); }

Vec2 Random::insideUnitCircle() {
    float a = range(0.f, 2.f * math::kPi);
    float r = std::sqrt(unit());
    return {r * std::cos(a), r * std::sin(a)};
}

Quat Random::rotationUniform() {
    // Shoemake's method: uniform over the rotation group.
    float u1 = unit(), u2 = unit() * 2.f * math::kPi, u3 = unit() * 2.f * math::kPi;
    float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

} // namespace eng
