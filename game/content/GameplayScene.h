#pragma once

namespace game {

/// Registers "_Gameplay" (build index 2): every level at once, the four rifle rigs, the HUD.
void registerGameplayScene();

} // namespace game
