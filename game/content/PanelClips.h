#pragma once
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>

namespace game {

/// The UI panels' slides (the rect position is the transform's local position).
class PanelClips {
  public:
    /// Slides `path` from one local position to another, easing out. Plays once.
    static std::shared_ptr<eng::AnimationClip> slide(std::string name, const eng::Vec3& from,
                                                     const eng::Vec3& to, float seconds = 0.4f,
                                                     std::string path = {});
};

} // namespace game
