#pragma once

namespace eng {
class Scene;
} // namespace eng
class MenuManager;

namespace game::menu {

/// The menu's rifle models on a stand of their own, the camera that shows them over the menu (with its four
/// poses: overview, body, muzzle, scope) and the customisation shop that dresses them; wired to the menu.
void buildShowroom(eng::Scene& s, MenuManager& m);

} // namespace game::menu
