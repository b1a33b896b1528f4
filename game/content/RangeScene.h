#pragma once

namespace game {

inline constexpr int kRangeSceneIndex = 21;
inline constexpr const char* kRangeSceneName = "Range";

/// Registers "Range": the weapon range with its lanes, targets, crates, dummies and ladder tower.
void registerRangeScene();

} // namespace game
