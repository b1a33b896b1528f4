#pragma once

namespace game {

/// Registers every scene and template of the game with the engine. Call once at start.
void registerContent();

} // namespace game
