#pragma once

namespace eng {

class Object;
class Scene;

/// Builds the on-screen touch controls: an object named "TouchControls" with its own canvas (sort order 100),
/// a left stick for "Horizontal"/"Vertical", a look pad on the right for "Mouse X"/"Mouse Y", and buttons for
/// "Fire1", "Aim", "Jump", "Crouch" and "Reload". Enabling or disabling its Canvas shows or hides it.
/// The hierarchy is fixed: TouchControls > "Panel" > "Controls" (the CanvasGroup) > the sticks and buttons.
/// Inside another build (scene.building()), the outer build wakes it; pass that build's root as parent.
/// The controls stay invisible and take no pointers until the first touch ("Panel" carries a TouchOnly),
/// except on a phone, where they show from the start.
Object& buildTouchControls(Scene& scene, Object* parent = nullptr);

/// Mirrors the layout left to right for left-handed play: the stick on the right, the look pad and the
/// buttons on the left.
void mirrorTouchControls(Object& root);

} // namespace eng
