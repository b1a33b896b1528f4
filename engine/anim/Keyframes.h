#pragma once
#include "engine/core/MathUtil.h"

#include <vector>

namespace eng {

/// How values between two key frames are found.
enum class Interpolation { Linear, Step };

/// Key frames of one value over time, sorted by time.
template <class T> struct Keyframes {
    struct Key {
        float time;
        T value;
    };
    std::vector<Key> keys;
    Interpolation interpolation = Interpolation::Linear;

    bool empty() const { return keys.empty(); }
    /// The value at `t` (clip seconds); the first and last keys hold outside the keyed range.
    T sample(float t) const;
    /// Inserts in time order; a key at the same time replaces the old one.
    void set(float t, const T& v);
};

} // namespace eng
