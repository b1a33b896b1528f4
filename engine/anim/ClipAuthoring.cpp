/*
 * Turns poses given relative to a joint's rest pose into absolute position and rotation keys on a
 * clip. joint() reads the rest pose from the model once, and the keying functions combine it with
 * their offsets, so they need no access to the model. An absent joint is passed over by addPoses()
 * and addRest(), while keyPose() leaves that check to its caller.
 */
#include "engine/anim/ClipAuthoring.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <cmath>

namespace eng {

namespace {
constexpr int kEaseSteps = 4; // in-between keys per eased move
} // namespace

float ClipAuthoring::length(float v, const char* what, float fallback) {
    if (std::isfinite(v) && v > 0.f) return v;
    Log::errorf("Clip authoring: {} of {} refused; using {}", what, v, fallback);
    return fallback;
}

// The offset is added along the parent's axes, unturned by the rest rotation; the Euler turn
// multiplies on the right, so it acts about the joint's own rested axes.
void ClipAuthoring::keyPose(AnimationClip& clip, const RigJoint& j, float t, const Vec3& offset,
                            const Vec3& euler) {
    clip.addPositionKey(j.path, t, j.position + offset);
    clip.addRotationKey(j.path, t, j.rotation * math::euler(euler));
}

std::shared_ptr<AnimationClip> ClipAuthoring::makeClip(std::string name, WrapMode wrap, float length) {
    auto c = std::make_shared<AnimationClip>(std::move(name), wrap);
    c->setLength(length);
    return c;
}

RigJoint ClipAuthoring::joint(const Object& root, std::string path, bool required) {
    RigJoint j;
    j.path = std::move(path);
    const Transform* t = j.path.empty() ? &root.transform() : root.transform().find(j.path);
    if (!t) {
        if (required) Log::warningf("Clip authoring: '{}' has no joint '{}'", root.name(), j.path);
        return j;
    }
    j.position = t->localPosition();
    j.rotation = t->localRotation();
    j.present = true;
    return j;
}

void ClipAuthoring::addPoses(AnimationClip& clip, const RigJoint& j, const std::vector<PoseKey>& poses,
                             bool eased) {
    if (!j.present || poses.empty()) return;
    keyPose(clip, j, poses.front().time, poses.front().offset, poses.front().euler);
    // Each move writes only its later keys, since its start was keyed by the move before. Eased
    // from 0 to 1 s, keys fall at 0.25, 0.5, 0.75 and 1 s with e = 0.156, 0.5, 0.844 and 1.
    for (size_t i = 1; i < poses.size(); ++i) {
        const PoseKey& a = poses[i - 1];
        const PoseKey& b = poses[i];
        int steps = eased ? kEaseSteps : 1;
        for (int s = 1; s <= steps; ++s) {
            float u = float(s) / steps;
            float e = eased ? smooth(u) : u;
            float t = a.time + (b.time - a.time) * u;
            clip.addPositionKey(j.path, t, j.position + a.offset + (b.offset - a.offset) * e);
            clip.addRotationKey(j.path, t,
                                j.rotation * math::slerp(math::euler(a.euler), math::euler(b.euler), e));
        }
    }
}

void ClipAuthoring::addRest(AnimationClip& clip, const RigJoint& j, float length) {
    if (!j.present) return;
    keyPose(clip, j, 0.f, Vec3(0), Vec3(0));
    keyPose(clip, j, length, Vec3(0), Vec3(0));
}

} // namespace eng
