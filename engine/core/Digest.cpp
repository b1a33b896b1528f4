/*
 * Feeds each value into the hash as a fixed series of bytes, so the order of add() calls matters.
 */
#include "engine/core/Digest.h"

#include <cmath>
#include <limits>

namespace eng {

void Digest::bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        h_ ^= b[i];
        h_ *= 0x100000001b3ull;
    }
}

void Digest::add(int64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>(uint64_t(v) >> (8 * i)); // byte order fixed, not the machine's
    bytes(b, 8);
}

void Digest::add(std::string_view text) {
    // The length goes first, so "ab", "c" and "a", "bc" give different digests.
    add(int64_t(text.size()));
    bytes(text.data(), text.size());
}

void Digest::add(double v, double step) {
    // Just under the int64 range, so the cast below stays defined. The grid index is what gets
    // hashed: 1.26 at step 0.5 gives 2.52, hence 3.
    constexpr double kLimit = 9.0e18;
    const double q = std::isfinite(v) && step > 0 ? std::round(v / step) : kLimit;
    add(int64_t(std::fabs(q) < kLimit ? q : std::copysign(kLimit, q)));
}

void Digest::add(const Vec3& v, double step) {
    add(double(v.x), step);
    add(double(v.y), step);
    add(double(v.z), step);
}

} // namespace eng
