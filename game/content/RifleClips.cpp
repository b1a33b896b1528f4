/*
 * Builds the keyframe clips that move a rifle model in the hands: sway, shot kick, bolt cycle and
 * magazine change. The joints are read from the model into a Rig first, and that Rig then goes to
 * each clip builder. A builder settles its length, then places its keys at fractions of it, so a
 * longer or shorter clip keeps the same shape. Root, bolt and magazine get a track in every clip,
 * a plain rest track where the joint does not move.
 */
#include "game/content/RifleClips.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
using A = eng::ClipAuthoring;
constexpr float kTau = 2.f * eng::math::kPi;
} // namespace

// Recoil and bolt travel stay at the struct's defaults here. A caller with its own values must set
// them before building clips, because the builders write the numbers into the keys.
RifleClips::Rig RifleClips::rig(const eng::Object& model, std::string bolt, std::string magazine) {
    Rig r;
    r.root = A::joint(model, "");
    r.bolt = A::joint(model, std::move(bolt), false);
    r.magazine = A::joint(model, std::move(magazine), false);
    return r;
}

std::shared_ptr<eng::AnimationClip> RifleClips::idle(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "rifle idle length", 3.f);
    auto clip = A::makeClip("idle", eng::WrapMode::Loop, seconds);
    // One full sine period per cycle makes the last frame meet the first without a jump. The pitch
    // runs one radian ahead of the lift, so at p = 0 the height is 0 while the pitch is already
    // about 0.25 degrees.
    A::keyCycle(*clip, rig.root, seconds, [](float p, eng::Vec3& o, eng::Vec3& e) {
        o.y = 0.002f * std::sin(kTau * p);
        e.x = 0.3f * std::sin(kTau * p + 1.f);
    });
    A::addRest(*clip, rig.bolt, seconds);
    A::addRest(*clip, rig.magazine, seconds);
    return clip;
}

std::shared_ptr<eng::AnimationClip> RifleClips::shoot(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "rifle shot length", 0.4f);
    auto clip = A::makeClip("shoot", eng::WrapMode::Once, seconds);
    const float T = seconds, k = rig.recoil;
    // With recoil 0.05 and 0.4 s the rifle is 0.05 back and 0.01 up at 0.04 s, 0.02 back at 0.16
    // s, and at rest again at 0.4 s.
    A::addPoses(*clip, rig.root,
                {{0, {}, {}},
                 {0.1f * T, {0, 0.2f * k, -k}, {-8, 0, 0}},
                 {0.4f * T, {0, 0.1f * k, -0.4f * k}, {-3, 0, 0}},
                 {T, {}, {}}});
    A::addRest(*clip, rig.bolt, T);
    A::addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<eng::AnimationClip> RifleClips::bolt(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "bolt length", 1.f);
    auto clip = A::makeClip("bolt", eng::WrapMode::ClampForever, seconds);
    const float T = seconds, b = rig.boltTravel;
    A::addPoses(*clip, rig.root,
                {{0, {}, {}},
                 {0.15f * T, {0, -0.01f, 0}, {0, 0, 12}},
                 {0.8f * T, {0, -0.01f, 0}, {0, 0, 12}},
                 {T, {}, {}}});
    // The repeated -60 keys hold the handle up for the whole slide, so it turns only while the
    // bolt is fully forward. At 0.9 s it is fully back at 0.36 s, forward at 0.54 s and down at
    // 0.675 s.
    A::addPoses(*clip, rig.bolt,
                {{0, {}, {}},
                 {0.15f * T, {}, {0, 0, -60}},
                 {0.2f * T, {}, {0, 0, -60}},
                 {0.4f * T, {0, 0, -b}, {0, 0, -60}},
                 {0.6f * T, {0, 0, 0}, {0, 0, -60}},
                 {0.75f * T, {}, {}},
                 {T, {}, {}}});
    A::addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<eng::AnimationClip> RifleClips::reload(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "reload length", 2.f);
    auto clip = A::makeClip("reload", eng::WrapMode::ClampForever, seconds);
    const float T = seconds;
    A::addPoses(*clip, rig.root,
                {{0, {}, {}},
                 {0.15f * T, {0, -0.04f, 0}, {10, 0, -25}},
                 {0.8f * T, {0, -0.04f, 0}, {10, 0, -25}},
                 {T, {}, {}}});
    // The magazine waits until the tilt is complete and is seated before the rifle levels at 0.8
    // T. Over 2 s it starts down at 0.4 s, stays out from 0.7 to 1.1 s and is home at 1.4 s.
    A::addPoses(*clip, rig.magazine,
                {{0, {}, {}},
                 {0.2f * T, {}, {}},
                 {0.35f * T, {0, -0.15f, 0}, {}},
                 {0.55f * T, {0, -0.15f, 0}, {}},
                 {0.7f * T, {}, {}},
                 {T, {}, {}}});
    A::addRest(*clip, rig.bolt, T);
    return clip;
}

} // namespace game
