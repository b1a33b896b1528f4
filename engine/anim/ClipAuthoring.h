#pragma once
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Object;

/// A joint of a jointed model: its path below the animated object and its rest pose (local to its parent).
struct RigJoint {
    std::string path;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    bool present = false;
};

/// Clips authored in code: creature cycles, weapon motions and panel slides. Every clip of a family keys the
/// same joints, so cross-fading between them never leaves a joint stranded mid-pose.
class ClipAuthoring {
  public:
    /// A pose relative to a joint's rest pose: a local offset and Euler degrees applied after the rest
    /// rotation.
    struct PoseKey {
        float time;
        Vec3 offset{0};
        Vec3 euler{0};
    };

    /// The rest pose of `path` below `root` ("" is the root). A missing required joint is logged.
    static RigJoint joint(const Object& root, std::string path, bool required = true);
    /// Keys `poses` on a joint; with `eased`, in-between keys give each move a smooth start and stop.
    static void addPoses(AnimationClip& clip, const RigJoint& joint, const std::vector<PoseKey>& poses,
                         bool eased = true);
    /// Keys the rest pose over [0, length], so a clip pins joints it doesn't move.
    static void addRest(AnimationClip& clip, const RigJoint& joint, float length);

    // ---- Four-legged animals ----
    struct QuadrupedNames {
        std::string body = "Body", head = "Head", tail = "Tail";
        std::string legFL = "LegFL", legFR = "LegFR", legBL = "LegBL", legBR = "LegBR";
        std::string knee = "Knee"; // optional child of each leg, bent during strides
    };
    struct Quadruped {
        RigJoint root, body, head, tail;
        RigJoint legs[4];    // FL, FR, BL, BR
        RigJoint knees[4];   // optional
        float height = 0.5f; // body height above the root, which stands on the ground
    };
    /// Reads a model's joints and rest poses. Body, head and the four legs are required; tail and knees
    /// aren't.
    static Quadruped quadruped(const Object& model, const QuadrupedNames& names);
    static Quadruped quadruped(const Object& model);
    /// Walk cycle: diagonal leg pairs swing together, the body bobs twice per cycle. Loops.
    static std::shared_ptr<AnimationClip> quadrupedWalk(const Quadruped& rig, float cycleSeconds = 1.f);
    /// Gallop: front legs together, then the back legs, with the body rocking. Loops.
    static std::shared_ptr<AnimationClip> quadrupedRun(const Quadruped& rig, float cycleSeconds = 0.55f);
    /// Standing: breathing, looking around, grazing and tail flicks. Loops.
    static std::shared_ptr<AnimationClip> quadrupedIdle(const Quadruped& rig, float cycleSeconds = 4.f);
    /// Collapse onto the side around the body's centre, legs stiff, head down. Holds the last frame.
    static std::shared_ptr<AnimationClip> quadrupedDeath(const Quadruped& rig, float seconds = 1.2f);

    // ---- The hunting rifle (root = the rifle model) ----
    struct Rifle {
        RigJoint root, bolt, magazine;
        float recoil = 0.05f;     // metres the rifle kicks back
        float boltTravel = 0.08f; // metres the bolt slides back
    };
    /// Reads the rifle's joints; bolt and magazine are optional.
    static Rifle rifle(const Object& model, std::string bolt = "Bolt", std::string magazine = "Magazine");
    /// Held at rest with a slight breathing sway. Loops.
    static std::shared_ptr<AnimationClip> rifleIdle(const Rifle& rig, float seconds = 3.f);
    /// Kick back and up, then settle. Plays once.
    static std::shared_ptr<AnimationClip> rifleShoot(const Rifle& rig, float seconds = 0.4f);
    /// Bolt up, back (the shell leaves about a third of the way), forward and down. Holds its last frame,
    /// so its normalized time keeps rising past 1 for the firing cycle to see.
    static std::shared_ptr<AnimationClip> rifleBolt(const Rifle& rig, float seconds = 1.f);
    /// Tilt, magazine out and back in (seated before 80 %), back to rest. Holds its last frame.
    static std::shared_ptr<AnimationClip> rifleReload(const Rifle& rig, float seconds = 2.f);

    // ---- First-person weapon kit (root = the weapon model in front of the camera) ----
    struct Weapon {
        RigJoint root, magazine;
        float kick = 0.04f;    // metres back per shot
        float kickPitch = 6.f; // degrees up per shot
        float lowered = 0.25f; // metres below rest when put away
    };
    /// Reads the weapon's joints; the magazine is optional.
    static Weapon weapon(const Object& model, std::string magazine = "Magazine");
    // Each plays once, from and back to the rest pose, except ready (ends at rest) and hide (ends lowered).
    static std::shared_ptr<AnimationClip> weaponReady(const Weapon& rig, float seconds = 0.5f);
    static std::shared_ptr<AnimationClip> weaponHide(const Weapon& rig, float seconds = 0.4f);
    static std::shared_ptr<AnimationClip> weaponFire(const Weapon& rig, float seconds = 0.2f);
    static std::shared_ptr<AnimationClip> weaponReload(const Weapon& rig, float seconds = 1.6f);
    /// Turning the weapon over to look at it.
    static std::shared_ptr<AnimationClip> weaponFidget(const Weapon& rig, float seconds = 2.2f);
    /// Working a pump or a bolt.
    static std::shared_ptr<AnimationClip> weaponCycle(const Weapon& rig, float seconds = 0.6f);
    static std::shared_ptr<AnimationClip> weaponMelee(const Weapon& rig, float seconds = 0.5f);
    static std::shared_ptr<AnimationClip> weaponThrow(const Weapon& rig, float seconds = 0.8f);
    /// Gentle sway while held. Loops.
    static std::shared_ptr<AnimationClip> weaponIdle(const Weapon& rig, float seconds = 3.f);

    // ---- UI panels (the rect position is the transform's local position) ----
    /// Slides `path` from one local position to another, easing out. Plays once.
    static std::shared_ptr<AnimationClip> panelSlide(std::string name, const Vec3& from, const Vec3& to,
                                                     float seconds = 0.4f, std::string path = {});
};

} // namespace eng
