#pragma once

namespace game {

/// Applies the player's stored sound and graphics choices ("Music", "qualitylevel") to the engine. The menu
/// applies them when it opens; a run that starts straight in a level calls this so the choices hold there
/// too.
void applyStoredSettings();

} // namespace game
