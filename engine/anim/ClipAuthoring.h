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

/// Helpers for clips authored in code: reading a model's joints, keying poses relative to their rest poses
/// and sampling cycles. A family of clips that keys the same joints cross-fades without stranding a joint.
class ClipAuthoring {
  public:
    /// Keys per cycle in keyCycle(); linear between them reads as smooth at walking speeds.
    static constexpr int kCycleKeys = 16;

    /// A pose relative to a joint's rest pose: a local offset and Euler degrees applied after the rest
    /// rotation.
    struct PoseKey {
        float time;
        Vec3 offset{0};
        Vec3 euler{0};
    };

    /// The rest pose of `path` below `root` ("" is the root). A missing required joint is logged.
    static RigJoint joint(const Object& root, std::string path, bool required = true);
    /// An empty clip of a name, wrap mode and length.
    static std::shared_ptr<AnimationClip> makeClip(std::string name, WrapMode wrap, float length);
    /// `seconds` when it is a finite positive length; otherwise `fallback`, with a log line naming `what`.
    static float length(float seconds, const char* what, float fallback);
    /// Keys one pose of a joint at `time`.
    static void keyPose(AnimationClip& clip, const RigJoint& joint, float time, const Vec3& offset,
                        const Vec3& euler);
    /// Keys `poses` on a joint; with `eased`, in-between keys give each move a smooth start and stop.
    static void addPoses(AnimationClip& clip, const RigJoint& joint, const std::vector<PoseKey>& poses,
                         bool eased = true);
    /// Keys the rest pose over [0, length], so a clip pins joints it doesn't move.
    static void addRest(AnimationClip& clip, const RigJoint& joint, float length);
    /// A cycle of `cycle` seconds sampled from `pose(phase 0..1, offset&, euler&)`; the last key repeats the
    /// first so the loop is seamless. Absent joints are skipped.
    template <class F> static void keyCycle(AnimationClip& clip, const RigJoint& joint, float cycle, F pose) {
        if (!joint.present) return;
        for (int i = 0; i <= kCycleKeys; ++i) {
            float p = float(i % kCycleKeys) / kCycleKeys;
            Vec3 offset(0), euler(0);
            pose(p, offset, euler);
            keyPose(clip, joint, cycle * float(i) / kCycleKeys, offset, euler);
        }
    }
    /// Smoothstep on 0..1: a move with a gentle start and stop.
    static float smooth(float u) { return u * u * (3.f - 2.f * u); }
    /// Cubic ease-out on 0..1: fast start, gentle stop.
    static float easeOut(float u) { return 1.f - (1.f - u) * (1.f - u) * (1.f - u); }
};

} // namespace eng
