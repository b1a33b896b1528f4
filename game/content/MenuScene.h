#pragma once

namespace eng {
class Scene;
}

namespace game::menu {

/// The menu scene: a live 3D backdrop, the menu controller and every panel, the click sound and the menu
/// music.
void build(eng::Scene& s);

} // namespace game::menu
