#pragma once
#include <algorithm>
#include <cmath>

namespace game {

/// The share of the way to close over a frame of `dt` seconds for smoothing that closes `sharePerTick`
/// (0..1) every `tickSeconds`: the same motion over time at any frame rate.
inline float frameShare(float sharePerTick, float dt, float tickSeconds = 1.f / 60.f) {
    const float a = std::clamp(sharePerTick, 0.f, 1.f);
    if (!(dt > 0.f) || !std::isfinite(dt) || !(tickSeconds > 0.f)) return 0.f;
    if (a >= 1.f) return 1.f;
    return 1.f - std::pow(1.f - a, dt / tickSeconds);
}

} // namespace game
