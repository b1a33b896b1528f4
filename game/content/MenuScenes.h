#pragma once

namespace game {

/// Registers the start-up scene (build index 0: a short splash, then the menu) and the menu (index 1).
void registerMenuScenes();

} // namespace game
