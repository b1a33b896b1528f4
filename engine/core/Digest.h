#pragma once
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <string_view>

namespace eng {

/// A 64-bit FNV-1a digest of a sequence of values, for telling two states apart. Floats are rounded to a
/// grid first, so the digest names a state rather than its last bits; nothing here depends on addresses.
class Digest {
  public:
    void add(int64_t v);
    void add(std::string_view text);
    /// Rounds to the nearest multiple of `step` (a non-finite value counts as one fixed value).
    void add(double v, double step);
    void add(const Vec3& v, double step);
    uint64_t value() const { return h_; }

  private:
    void bytes(const void* p, size_t n);
    uint64_t h_ = 0xcbf29ce484222325ull;
};

} // namespace eng
