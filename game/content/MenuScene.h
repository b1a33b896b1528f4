#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng

namespace game::menu {

/// The menu scene: a live 3D backdrop, the menu controller and every panel, the click sound and the menu
/// music.
void build(eng::Scene& s);

/// The hunting grounds' terrain, drawn only (no collider): the backdrop of the start-up and menu scenes.
eng::Object& addGround(eng::Scene& s, eng::Object* parent = nullptr);

/// Lets the GPU copies of what the menu keeps for its next visit go (the backdrop's meshes, the level
/// pictures): a level doesn't draw them, and they upload again once the menu is back.
void releaseGpuCopies();

/// Starts drawing what the menu needs on first use (the sounds, the level pictures) on a worker thread, so
/// the start-up scene's splash hides the work. Safe to call more than once.
void prepare();

} // namespace game::menu
