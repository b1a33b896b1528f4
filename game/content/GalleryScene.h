#pragma once

namespace game {

inline constexpr int kGallerySceneIndex = 20;

/// Registers "Gallery": every species on show, for checking the art (`longshot --scene Gallery`).
void registerGalleryScene();

} // namespace game
