#pragma once
#include <array>
#include <memory>

namespace eng {
class Texture;
}

// Level pictures for the level map, drawn from the gameplay content: the level's own stretch of ground
// (hill-shaded), its settlements and jungle where it has them, the herd's ground with its animals and the
// rifle's stand facing them. Drawn once per run and kept.
namespace game::thumbnails {

inline constexpr int kWidth = 192;
inline constexpr int kHeight = 128;

/// The picture of level `level` (1..12); null outside that range. The first call draws all twelve.
std::shared_ptr<eng::Texture> of(int level);
/// Draws all twelve afresh (in parallel), without the cache.
std::array<std::shared_ptr<eng::Texture>, 12> drawAll();

} // namespace game::thumbnails
