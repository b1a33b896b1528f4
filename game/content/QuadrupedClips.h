#pragma once
#include "engine/anim/ClipAuthoring.h"

#include <memory>
#include <string>

namespace game {

/// The four-legged creatures' cycles: walk, run, idle and death. Every clip keys the same joints, so
/// cross-fading between them never leaves a joint stranded mid-pose.
class QuadrupedClips {
  public:
    struct Names {
        std::string body = "Body", head = "Head", tail = "Tail";
        std::string legFL = "LegFL", legFR = "LegFR", legBL = "LegBL", legBR = "LegBR";
        std::string knee = "Knee"; // optional child of each leg, bent during strides
    };
    struct Rig {
        eng::RigJoint root, body, head, tail;
        eng::RigJoint legs[4];  // FL, FR, BL, BR
        eng::RigJoint knees[4]; // optional
        float height = 0.5f;    // body height above the root, which stands on the ground
    };
    /// Reads a model's joints and rest poses. Body, head and the four legs are required; tail and knees
    /// aren't.
    static Rig rig(const eng::Object& model, const Names& names);
    static Rig rig(const eng::Object& model);
    /// Walk cycle: diagonal leg pairs swing together, the body bobs twice per cycle. Loops.
    static std::shared_ptr<eng::AnimationClip> walk(const Rig& rig, float cycleSeconds = 1.f);
    /// Gallop: front legs together, then the back legs, with the body rocking. Loops.
    static std::shared_ptr<eng::AnimationClip> run(const Rig& rig, float cycleSeconds = 0.55f);
    /// Standing: breathing, looking around, grazing and tail flicks. Loops.
    static std::shared_ptr<eng::AnimationClip> idle(const Rig& rig, float cycleSeconds = 4.f);
    /// Collapse onto the side around the body's centre, legs stiff, head down. Holds the last frame.
    static std::shared_ptr<eng::AnimationClip> death(const Rig& rig, float seconds = 1.2f);
};

} // namespace game
