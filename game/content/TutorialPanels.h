#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng

namespace game::tutorial {

/// The level-1 tutorial on the GameManager object: its canvas with the five hint panels, the markers, the
/// left/right look arrows and the skip button, wired to the touch controls' fire and zoom buttons and look
/// pad.
void build(eng::Scene& s, eng::Object& gameManager, eng::Object& touchControls);

} // namespace game::tutorial
