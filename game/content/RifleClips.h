#pragma once
#include "engine/anim/ClipAuthoring.h"

#include <memory>
#include <string>

namespace game {

/// The hunting rifle's clips (root = the rifle model): idle sway, shot kick, bolt and reload.
class RifleClips {
  public:
    struct Rig {
        eng::RigJoint root, bolt, magazine;
        float recoil = 0.05f;     // metres the rifle kicks back
        float boltTravel = 0.08f; // metres the bolt slides back
    };
    /// Reads the rifle's joints; bolt and magazine are optional.
    static Rig rig(const eng::Object& model, std::string bolt = "Bolt", std::string magazine = "Magazine");
    /// Held at rest with a slight breathing sway. Loops.
    static std::shared_ptr<eng::AnimationClip> idle(const Rig& rig, float seconds = 3.f);
    /// Kick back and up, then settle. Plays once.
    static std::shared_ptr<eng::AnimationClip> shoot(const Rig& rig, float seconds = 0.4f);
    /// Bolt up, back (the shell leaves about a third of the way), forward and down. Holds its last frame,
    /// so its normalized time keeps rising past 1 for the firing cycle to see.
    static std::shared_ptr<eng::AnimationClip> bolt(const Rig& rig, float seconds = 1.f);
    /// Tilt, magazine out and back in (seated before 80 %), back to rest. Holds its last frame.
    static std::shared_ptr<eng::AnimationClip> reload(const Rig& rig, float seconds = 2.f);
};

} // namespace game
