#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng

namespace game::actioncam {

/// The gameplay scene's action camera: camera, listener and spot light (all resting until a preset takes
/// the view), the five presets, and a resting-camera aid. Bullets find it by itself.
eng::Object& build(eng::Scene& s);

} // namespace game::actioncam
