/*
 * Builds a first-person weapon's animation clips in code, as short lists of timed offsets and
 * turns from the rest pose. rig() comes first and finds the joints; each clip method then takes
 * that Rig, passes its length through A::length, keys the root and hands the magazine to addRest,
 * or in reload to addPoses. Key times are fractions of the length, so a longer or shorter clip
 * keeps its proportions. Apart from ready, hide and idle, clips begin and end on an empty pose,
 * which lets one follow another without a jump.
 */
#include "game/content/WeaponClips.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
using A = eng::ClipAuthoring;
constexpr float kTau = 2.f * eng::math::kPi;
} // namespace

WeaponClips::Rig WeaponClips::rig(const eng::Object& model, std::string magazine) {
    Rig w;
    w.root = A::joint(model, "");
    w.magazine = A::joint(model, std::move(magazine), false);
    return w;
}

std::shared_ptr<eng::AnimationClip> WeaponClips::ready(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "ready length", 0.5f);
    auto clip = A::makeClip("ready", eng::WrapMode::Once, seconds);
    A::addPoses(*clip, rig.root, {{0, {0, -rig.lowered, 0}, {35, 0, 10}}, {seconds, {}, {}}});
    A::addRest(*clip, rig.magazine, seconds);
    return clip;
}

// Ready's two poses in reverse. The last key here has to stay equal to ready's first one, or a
// weapon put away and drawn again would jump.
std::shared_ptr<eng::AnimationClip> WeaponClips::hide(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "hide length", 0.4f);
    auto clip = A::makeClip("hide", eng::WrapMode::Once, seconds);
    A::addPoses(*clip, rig.root, {{0, {}, {}}, {seconds, {0, -rig.lowered, 0}, {35, 0, 10}}});
    A::addRest(*clip, rig.magazine, seconds);
    return clip;
}

std::shared_ptr<eng::AnimationClip> WeaponClips::fire(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "fire length", 0.2f);
    auto clip = A::makeClip("fire", eng::WrapMode::Once, seconds);
    // With the default 0.2 s and kick of 0.04, the weapon is 0.04 m back and 0.004 m up after 0.03
    // s, then takes 0.17 s to settle.
    const float T = seconds, k = rig.kick;
    A::addPoses(*clip, rig.root,
                {{0, {}, {}}, {0.15f * T, {0, 0.1f * k, -k}, {-rig.kickPitch, 0, 0}}, {T, {}, {}}});
    A::addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<eng::AnimationClip> WeaponClips::reload(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "reload length", 1.6f);
    auto clip = A::makeClip("reload", eng::WrapMode::Once, seconds);
    const float T = seconds;
    A::addPoses(*clip, rig.root,
                {{0, {}, {}},
                 {0.15f * T, {0.02f, -0.06f, 0}, {15, 0, -30}},
                 {0.85f * T, {0.02f, -0.06f, 0}, {15, 0, -30}},
                 {T, {}, {}}});
    // The magazine moves only while the root is held tilted, from 15% to 85%. At 1.6 s it starts
    // down at 0.35 s, is fully out by 0.61 s, starts back at 0.90 s and is home at 1.15 s.
    A::addPoses(*clip, rig.magazine,
                {{0, {}, {}},
                 {0.22f * T, {}, {}},
                 {0.38f * T, {0, -0.2f, 0}, {}},
                 {0.56f * T, {0, -0.2f, 0}, {}},
                 {0.72f * T, {}, {}},
                 {T, {}, {}}});
    return clip;
}

std::shared_ptr<eng::AnimationClip> WeaponClips::fidget(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "fidget length", 2.2f);
    auto clip = A::makeClip("fidget", eng::WrapMode::Once, seconds);
    const float T = seconds;
    A::addPoses(*clip, rig.root,
                {{0, {}, {}},
                 {0.25f * T, {0.03f, 0.02f, 0}, {-5, 25, -20}},
                 {0.65f * T, {0.03f, 0.025f, 0}, {-8, 18, -28}},
                 {T, {}, {}}});
    A::addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<eng::AnimationClip> WeaponClips::cycle(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "cycle length", 0.6f);
    auto clip = A::makeClip("cycle", eng::WrapMode::Once, seconds);
    const float T = seconds;
    A::addPoses(*clip, rig.root,
                {{0, {}, {}},
                 {0.35f * T, {0, -0.01f, -0.03f}, {4, 0, 8}},
                 {0.6f * T, {0, -0.01f, 0.01f}, {2, 0, 6}},
                 {T, {}, {}}});
    A::addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<eng::AnimationClip> WeaponClips::melee(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "melee length", 0.5f);
    auto clip = A::makeClip("melee", eng::WrapMode::Once, seconds);
    const float T = seconds;
    A::addPoses(*clip, rig.root,
                {{0, {}, {}},
                 {0.25f * T, {0.05f, 0.02f, -0.05f}, {-10, -25, 15}},
                 {0.45f * T, {-0.04f, -0.02f, 0.12f}, {10, 20, -10}},
                 {T, {}, {}}});
    A::addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<eng::AnimationClip> WeaponClips::throwing(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "throw length", 0.8f);
    auto clip = A::makeClip("throw", eng::WrapMode::Once, seconds);
    const float T = seconds;
    A::addPoses(*clip, rig.root,
                {{0, {}, {}},
                 {0.3f * T, {0, -rig.lowered, 0}, {30, 0, 0}},
                 {0.7f * T, {0, -rig.lowered, 0}, {30, 0, 0}},
                 {T, {}, {}}});
    A::addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<eng::AnimationClip> WeaponClips::idle(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "idle length", 3.f);
    auto clip = A::makeClip("idle", eng::WrapMode::Loop, seconds);
    // Whole sine cycles over p from 0 to 1 bring all three values back to zero, so the loop closes
    // without a step. Height runs at twice the rate of the sideways sway, which traces a flat
    // figure of eight.
    A::keyCycle(*clip, rig.root, seconds, [](float p, eng::Vec3& o, eng::Vec3& e) {
        o.x = 0.002f * std::sin(kTau * p);
        o.y = 0.003f * std::sin(2.f * kTau * p);
        e.z = 0.5f * std::sin(kTau * p);
    });
    A::addRest(*clip, rig.magazine, seconds);
    return clip;
}

} // namespace game
