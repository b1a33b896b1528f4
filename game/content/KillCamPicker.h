#pragma once
#include "engine/core/MathUtil.h"

namespace eng {
class Object;
class Scene;
} // namespace eng

namespace game {

/// A button that cycles the kill-cam choice ("KILL CAM: LAST KILL" …), for any settings or pause panel.
eng::Object& buildKillCamPicker(eng::Scene& s, eng::Object& parent, eng::Vec2 anchor, eng::Vec2 pos);

} // namespace game
