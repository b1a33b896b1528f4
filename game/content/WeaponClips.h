#pragma once
#include "engine/anim/ClipAuthoring.h"

#include <memory>
#include <string>

namespace game {

/// The first-person weapon kit's clips (root = the weapon model in front of the camera). Each plays once,
/// from and back to the rest pose, except ready (ends at rest) and hide (ends lowered).
class WeaponClips {
  public:
    struct Rig {
        eng::RigJoint root, magazine;
        float kick = 0.04f;    // metres back per shot
        float kickPitch = 6.f; // degrees up per shot
        float lowered = 0.25f; // metres below rest when put away
    };
    /// Reads the weapon's joints; the magazine is optional.
    static Rig rig(const eng::Object& model, std::string magazine = "Magazine");
    static std::shared_ptr<eng::AnimationClip> ready(const Rig& rig, float seconds = 0.5f);
    static std::shared_ptr<eng::AnimationClip> hide(const Rig& rig, float seconds = 0.4f);
    static std::shared_ptr<eng::AnimationClip> fire(const Rig& rig, float seconds = 0.2f);
    static std::shared_ptr<eng::AnimationClip> reload(const Rig& rig, float seconds = 1.6f);
    /// Turning the weapon over to look at it.
    static std::shared_ptr<eng::AnimationClip> fidget(const Rig& rig, float seconds = 2.2f);
    /// Working a pump or a bolt.
    static std::shared_ptr<eng::AnimationClip> cycle(const Rig& rig, float seconds = 0.6f);
    static std::shared_ptr<eng::AnimationClip> melee(const Rig& rig, float seconds = 0.5f);
    static std::shared_ptr<eng::AnimationClip> throwing(const Rig& rig, float seconds = 0.8f);
    /// Gentle sway while held. Loops.
    static std::shared_ptr<eng::AnimationClip> idle(const Rig& rig, float seconds = 3.f);
};

} // namespace game
