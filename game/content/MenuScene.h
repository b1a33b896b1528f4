#pragma once

namespace eng {
class Scene;
}

namespace game::menu {

/// The menu scene: a live 3D backdrop, the menu controller and every panel, the click sound and the menu
/// music.
void build(eng::Scene& s);

/// Starts drawing what the menu needs on first use (the sounds, the level pictures) on a worker thread, so
/// the start-up scene's splash hides the work. Safe to call more than once.
void prepare();

} // namespace game::menu
