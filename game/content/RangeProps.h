#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng

// The range's props for the special weapons: a row of explosive barrels beside the crate stacks, and the
// ambience emitters (wind in the tower, birds over the backstop).
namespace game::range {

inline constexpr float kBarrelHitpoints = 60.f; // under one blast (80): a barrel row goes off in a chain
inline constexpr int kBarrelRow = 8;
inline constexpr float kBarrelRowZ = 18.5f;
inline constexpr float kBarrelRowX = -9.2f; // the first barrel; the row runs toward +X
inline constexpr float kBarrelGap = 0.75f;

/// An explosive barrel standing on the ground at `at` (its foot).
eng::Object& barrelAt(eng::Scene& s, float x, float z);
void buildBarrels(eng::Scene& s);
void buildAmbience(eng::Scene& s);

} // namespace game::range
