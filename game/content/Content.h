#pragma once

namespace game {

inline constexpr int kStartupSceneIndex = 0;
inline constexpr int kMenuSceneIndex = 1;
inline constexpr int kGameplaySceneIndex = 2;
inline constexpr const char* kGameplaySceneName = "_Gameplay";

/// Registers every scene and template of the game with the engine. Call once at start.
void registerContent();

} // namespace game
