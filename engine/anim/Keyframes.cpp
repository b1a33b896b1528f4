/*
 * Looks up and edits time-sorted keys, blending vectors linearly and rotations by slerp. The
 * template bodies live here, so another value type needs its own blend() and an instantiation at
 * the end.
 */
#include "engine/anim/Keyframes.h"

#include <algorithm>

namespace eng {

namespace {
Vec3 blend(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Quat blend(const Quat& a, const Quat& b, float t) { return math::slerp(a, b, t); }
} // namespace

template <class T> T Keyframes<T>::sample(float t) const {
    if (keys.empty()) return T{};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The ends are handled above, so a key lies on each side of t. Between keys at 1 and 3, t =
    // 1.5 gives u = 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    auto lo = hi - 1;
    if (interpolation == Interpolation::Step) return lo->value;
    float span = hi->time - lo->time;
    float u = span > 0.f ? (t - lo->time) / span : 1.f;
    return blend(lo->value, hi->value, u);
}

template <class T> void Keyframes<T>::set(float t, const T& v) {
    auto it = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float x) { return k.time < x; });
    if (it != keys.end() && it->time == t)
        it->value = v;
    else
        keys.insert(it, Key{t, v});
}

template struct Keyframes<Vec3>;
template struct Keyframes<Quat>;

} // namespace eng
