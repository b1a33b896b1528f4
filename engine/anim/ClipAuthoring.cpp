#include "engine/anim/ClipAuthoring.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kTau = 2.f * math::kPi;
constexpr int kCycleKeys = 16; // keys per cycle; linear between them reads as smooth at these speeds
constexpr int kEaseSteps = 4;  // in-between keys per eased move

float smooth(float u) { return u * u * (3.f - 2.f * u); }
float easeOut(float u) { return 1.f - (1.f - u) * (1.f - u) * (1.f - u); }

float positive(float v, const char* what, float fallback) {
    if (std::isfinite(v) && v > 0.f) return v;
    Log::errorf("Clip authoring: {} of {} refused; using {}", what, v, fallback);
    return fallback;
}

void keyPose(AnimationClip& clip, const RigJoint& j, float t, const Vec3& offset, const Vec3& euler) {
    clip.addPositionKey(j.path, t, j.position + offset);
    clip.addRotationKey(j.path, t, j.rotation * math::euler(euler));
}

// A cycle sampled from a function of the phase 0..1; the last key repeats the first so the loop is seamless.
template <class F> void keyCycle(AnimationClip& clip, const RigJoint& j, float cycle, F pose) {
    if (!j.present) return;
    for (int i = 0; i <= kCycleKeys; ++i) {
        float p = float(i % kCycleKeys) / kCycleKeys;
        Vec3 offset(0), euler(0);
        pose(p, offset, euler);
        keyPose(clip, j, cycle * float(i) / kCycleKeys, offset, euler);
    }
}

std::shared_ptr<AnimationClip> makeClip(const char* name, WrapMode wrap, float length) {
    auto c = std::make_shared<AnimationClip>(name, wrap);
    c->setLength(length);
    return c;
}
} // namespace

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

// ---- Four-legged animals ----

ClipAuthoring::Quadruped ClipAuthoring::quadruped(const Object& model) {
    return quadruped(model, QuadrupedNames{});
}

ClipAuthoring::Quadruped ClipAuthoring::quadruped(const Object& model, const QuadrupedNames& n) {
    Quadruped q;
    q.root = joint(model, "");
    q.body = joint(model, n.body);
    q.head = joint(model, n.head);
    q.tail = joint(model, n.tail, false);
    const std::string* legs[4] = {&n.legFL, &n.legFR, &n.legBL, &n.legBR};
    for (int i = 0; i < 4; ++i) {
        q.legs[i] = joint(model, *legs[i]);
        q.knees[i] = joint(model, *legs[i] + "/" + n.knee, false);
    }
    float h = q.body.present ? q.body.position.y : 0.f;
    for (const auto& l : q.legs)
        if (l.present) h = std::max(h, l.position.y);
    q.height = h > 0.05f ? h : 0.5f;
    return q;
}

std::shared_ptr<AnimationClip> ClipAuthoring::quadrupedWalk(const Quadruped& rig, float cycle) {
    cycle = positive(cycle, "walk cycle", 1.f);
    auto clip = makeClip("walk", WrapMode::Loop, cycle);
    const float phase[4] = {0.f, 0.5f, 0.5f, 0.f}; // diagonal pairs: FL with BR, FR with BL
    for (int i = 0; i < 4; ++i) {
        keyCycle(*clip, rig.legs[i], cycle,
                 [&](float p, Vec3&, Vec3& e) { e.x = 22.f * std::sin(kTau * (p + phase[i])); });
        keyCycle(*clip, rig.knees[i], cycle, [&](float p, Vec3&, Vec3& e) {
            e.x = -28.f * std::max(0.f, std::cos(kTau * (p + phase[i]))); // bent while swinging forward
        });
    }
    const float h = rig.height;
    keyCycle(*clip, rig.body, cycle, [&](float p, Vec3& o, Vec3& e) {
        o.y = 0.025f * h * std::cos(2.f * kTau * p);
        e.z = 2.f * std::sin(kTau * p);
    });
    keyCycle(*clip, rig.head, cycle, [&](float p, Vec3&, Vec3& e) { e.x = 4.f * std::sin(2.f * kTau * p); });
    keyCycle(*clip, rig.tail, cycle, [&](float p, Vec3&, Vec3& e) { e.y = 10.f * std::sin(kTau * p); });
    addRest(*clip, rig.root, cycle);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::quadrupedRun(const Quadruped& rig, float cycle) {
    cycle = positive(cycle, "run cycle", 0.55f);
    auto clip = makeClip("run", WrapMode::Loop, cycle);
    const float phase[4] = {0.f, 0.08f, 0.5f, 0.58f}; // fronts, then backs, each pair slightly staggered
    for (int i = 0; i < 4; ++i) {
        keyCycle(*clip, rig.legs[i], cycle,
                 [&](float p, Vec3&, Vec3& e) { e.x = 42.f * std::sin(kTau * (p + phase[i])); });
        keyCycle(*clip, rig.knees[i], cycle, [&](float p, Vec3&, Vec3& e) {
            e.x = -50.f * std::max(0.f, std::cos(kTau * (p + phase[i])));
        });
    }
    const float h = rig.height;
    keyCycle(*clip, rig.body, cycle, [&](float p, Vec3& o, Vec3& e) {
        o.y = 0.06f * h * std::sin(kTau * p);
        e.x = 6.f * std::sin(kTau * p + 0.5f * math::kPi);
    });
    keyCycle(*clip, rig.head, cycle,
             [&](float p, Vec3&, Vec3& e) { e.x = -6.f * std::sin(kTau * p + 0.5f * math::kPi); });
    keyCycle(*clip, rig.tail, cycle,
             [&](float p, Vec3&, Vec3& e) { e.x = -20.f + 6.f * std::sin(kTau * p); });
    addRest(*clip, rig.root, cycle);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::quadrupedIdle(const Quadruped& rig, float cycle) {
    cycle = positive(cycle, "idle cycle", 4.f);
    auto clip = makeClip("idle", WrapMode::Loop, cycle);
    for (int i = 0; i < 4; ++i) {
        addRest(*clip, rig.legs[i], cycle);
        addRest(*clip, rig.knees[i], cycle);
    }
    const float h = rig.height;
    keyCycle(*clip, rig.body, cycle,
             [&](float p, Vec3& o, Vec3&) { o.y = 0.008f * h * std::sin(2.f * kTau * p); });
    keyCycle(*clip, rig.head, cycle, [&](float p, Vec3&, Vec3& e) {
        e.y = 18.f * std::sin(kTau * p);                 // looks left and right
        e.x = 14.f * (0.5f - 0.5f * std::cos(kTau * p)); // and dips to graze halfway through
    });
    keyCycle(*clip, rig.tail, cycle, [&](float p, Vec3&, Vec3& e) {
        e.y = 14.f * std::sin(4.f * kTau * p) * std::max(0.f, std::sin(kTau * p)); // flicks in bursts
    });
    addRest(*clip, rig.root, cycle);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::quadrupedDeath(const Quadruped& rig, float seconds) {
    seconds = positive(seconds, "death length", 1.2f);
    auto clip = makeClip("death", WrapMode::ClampForever, seconds);
    const float T = seconds;
    // The root rolls about the body's centre, which sinks to lying height.
    if (rig.root.present) {
        const Vec3 centre(0, rig.height, 0);
        constexpr int n = 12;
        for (int i = 0; i <= n; ++i) {
            float u = float(i) / n;
            float e = smooth(math::clamp01((u - 0.15f) / 0.6f));
            Quat roll = math::euler(0, 0, 90.f * e);
            Vec3 lift(0, rig.height * (1.f - 0.65f * e), 0);
            clip->addPositionKey(rig.root.path, u * T,
                                 rig.root.position + rig.root.rotation * (lift - roll * centre));
            clip->addRotationKey(rig.root.path, u * T, rig.root.rotation * roll);
        }
    }
    for (int i = 0; i < 4; ++i) {
        float stiff = i < 2 ? -30.f : 30.f; // front legs reach forward, back legs backward
        addPoses(*clip, rig.legs[i],
                 {{0, {}, {}},
                  {0.3f * T, {}, {stiff * 0.3f, 0, 0}},
                  {0.8f * T, {}, {stiff, 0, 0}},
                  {T, {}, {stiff, 0, 0}}});
        addRest(*clip, rig.knees[i], T);
    }
    addRest(*clip, rig.body, T);
    addPoses(*clip, rig.head,
             {{0, {}, {}}, {0.4f * T, {}, {-10, 0, 0}}, {0.9f * T, {}, {35, 0, 0}}, {T, {}, {35, 0, 0}}});
    addPoses(*clip, rig.tail, {{0, {}, {}}, {0.7f * T, {}, {25, 0, 0}}, {T, {}, {25, 0, 0}}});
    return clip;
}

// ---- The hunting rifle ----

ClipAuthoring::Rifle ClipAuthoring::rifle(const Object& model, std::string bolt, std::string magazine) {
    Rifle r;
    r.root = joint(model, "");
    r.bolt = joint(model, std::move(bolt), false);
    r.magazine = joint(model, std::move(magazine), false);
    return r;
}

std::shared_ptr<AnimationClip> ClipAuthoring::rifleIdle(const Rifle& rig, float seconds) {
    seconds = positive(seconds, "rifle idle length", 3.f);
    auto clip = makeClip("idle", WrapMode::Loop, seconds);
    keyCycle(*clip, rig.root, seconds, [](float p, Vec3& o, Vec3& e) {
        o.y = 0.002f * std::sin(kTau * p);
        e.x = 0.3f * std::sin(kTau * p + 1.f);
    });
    addRest(*clip, rig.bolt, seconds);
    addRest(*clip, rig.magazine, seconds);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::rifleShoot(const Rifle& rig, float seconds) {
    seconds = positive(seconds, "rifle shot length", 0.4f);
    auto clip = makeClip("shoot", WrapMode::Once, seconds);
    const float T = seconds, k = rig.recoil;
    addPoses(*clip, rig.root,
             {{0, {}, {}},
              {0.1f * T, {0, 0.2f * k, -k}, {-8, 0, 0}},
              {0.4f * T, {0, 0.1f * k, -0.4f * k}, {-3, 0, 0}},
              {T, {}, {}}});
    addRest(*clip, rig.bolt, T);
    addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::rifleBolt(const Rifle& rig, float seconds) {
    seconds = positive(seconds, "bolt length", 1.f);
    auto clip = makeClip("bolt", WrapMode::ClampForever, seconds);
    const float T = seconds, b = rig.boltTravel;
    addPoses(*clip, rig.root,
             {{0, {}, {}},
              {0.15f * T, {0, -0.01f, 0}, {0, 0, 12}},
              {0.8f * T, {0, -0.01f, 0}, {0, 0, 12}},
              {T, {}, {}}});
    addPoses(*clip, rig.bolt,
             {{0, {}, {}},
              {0.15f * T, {}, {0, 0, -60}},
              {0.2f * T, {}, {0, 0, -60}},
              {0.4f * T, {0, 0, -b}, {0, 0, -60}},
              {0.6f * T, {0, 0, 0}, {0, 0, -60}},
              {0.75f * T, {}, {}},
              {T, {}, {}}});
    addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::rifleReload(const Rifle& rig, float seconds) {
    seconds = positive(seconds, "reload length", 2.f);
    auto clip = makeClip("reload", WrapMode::ClampForever, seconds);
    const float T = seconds;
    addPoses(*clip, rig.root,
             {{0, {}, {}},
              {0.15f * T, {0, -0.04f, 0}, {10, 0, -25}},
              {0.8f * T, {0, -0.04f, 0}, {10, 0, -25}},
              {T, {}, {}}});
    addPoses(*clip, rig.magazine,
             {{0, {}, {}},
              {0.2f * T, {}, {}},
              {0.35f * T, {0, -0.15f, 0}, {}},
              {0.55f * T, {0, -0.15f, 0}, {}},
              {0.7f * T, {}, {}},
              {T, {}, {}}});
    addRest(*clip, rig.bolt, T);
    return clip;
}

// ---- First-person weapon kit ----

ClipAuthoring::Weapon ClipAuthoring::weapon(const Object& model, std::string magazine) {
    Weapon w;
    w.root = joint(model, "");
    w.magazine = joint(model, std::move(magazine), false);
    return w;
}

std::shared_ptr<AnimationClip> ClipAuthoring::weaponReady(const Weapon& rig, float seconds) {
    seconds = positive(seconds, "ready length", 0.5f);
    auto clip = makeClip("ready", WrapMode::Once, seconds);
    addPoses(*clip, rig.root, {{0, {0, -rig.lowered, 0}, {35, 0, 10}}, {seconds, {}, {}}});
    addRest(*clip, rig.magazine, seconds);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::weaponHide(const Weapon& rig, float seconds) {
    seconds = positive(seconds, "hide length", 0.4f);
    auto clip = makeClip("hide", WrapMode::Once, seconds);
    addPoses(*clip, rig.root, {{0, {}, {}}, {seconds, {0, -rig.lowered, 0}, {35, 0, 10}}});
    addRest(*clip, rig.magazine, seconds);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::weaponFire(const Weapon& rig, float seconds) {
    seconds = positive(seconds, "fire length", 0.2f);
    auto clip = makeClip("fire", WrapMode::Once, seconds);
    const float T = seconds, k = rig.kick;
    addPoses(*clip, rig.root,
             {{0, {}, {}}, {0.15f * T, {0, 0.1f * k, -k}, {-rig.kickPitch, 0, 0}}, {T, {}, {}}});
    addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::weaponReload(const Weapon& rig, float seconds) {
    seconds = positive(seconds, "reload length", 1.6f);
    auto clip = makeClip("reload", WrapMode::Once, seconds);
    const float T = seconds;
    addPoses(*clip, rig.root,
             {{0, {}, {}},
              {0.15f * T, {0.02f, -0.06f, 0}, {15, 0, -30}},
              {0.85f * T, {0.02f, -0.06f, 0}, {15, 0, -30}},
              {T, {}, {}}});
    addPoses(*clip, rig.magazine,
             {{0, {}, {}},
              {0.22f * T, {}, {}},
              {0.38f * T, {0, -0.2f, 0}, {}},
              {0.56f * T, {0, -0.2f, 0}, {}},
              {0.72f * T, {}, {}},
              {T, {}, {}}});
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::weaponFidget(const Weapon& rig, float seconds) {
    seconds = positive(seconds, "fidget length", 2.2f);
    auto clip = makeClip("fidget", WrapMode::Once, seconds);
    const float T = seconds;
    addPoses(*clip, rig.root,
             {{0, {}, {}},
              {0.25f * T, {0.03f, 0.02f, 0}, {-5, 25, -20}},
              {0.65f * T, {0.03f, 0.025f, 0}, {-8, 18, -28}},
              {T, {}, {}}});
    addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::weaponCycle(const Weapon& rig, float seconds) {
    seconds = positive(seconds, "cycle length", 0.6f);
    auto clip = makeClip("cycle", WrapMode::Once, seconds);
    const float T = seconds;
    addPoses(*clip, rig.root,
             {{0, {}, {}},
              {0.35f * T, {0, -0.01f, -0.03f}, {4, 0, 8}},
              {0.6f * T, {0, -0.01f, 0.01f}, {2, 0, 6}},
              {T, {}, {}}});
    addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::weaponMelee(const Weapon& rig, float seconds) {
    seconds = positive(seconds, "melee length", 0.5f);
    auto clip = makeClip("melee", WrapMode::Once, seconds);
    const float T = seconds;
    addPoses(*clip, rig.root,
             {{0, {}, {}},
              {0.25f * T, {0.05f, 0.02f, -0.05f}, {-10, -25, 15}},
              {0.45f * T, {-0.04f, -0.02f, 0.12f}, {10, 20, -10}},
              {T, {}, {}}});
    addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::weaponThrow(const Weapon& rig, float seconds) {
    seconds = positive(seconds, "throw length", 0.8f);
    auto clip = makeClip("throw", WrapMode::Once, seconds);
    const float T = seconds;
    addPoses(*clip, rig.root,
             {{0, {}, {}},
              {0.3f * T, {0, -rig.lowered, 0}, {30, 0, 0}},
              {0.7f * T, {0, -rig.lowered, 0}, {30, 0, 0}},
              {T, {}, {}}});
    addRest(*clip, rig.magazine, T);
    return clip;
}

std::shared_ptr<AnimationClip> ClipAuthoring::weaponIdle(const Weapon& rig, float seconds) {
    seconds = positive(seconds, "idle length", 3.f);
    auto clip = makeClip("idle", WrapMode::Loop, seconds);
    keyCycle(*clip, rig.root, seconds, [](float p, Vec3& o, Vec3& e) {
        o.x = 0.002f * std::sin(kTau * p);
        o.y = 0.003f * std::sin(2.f * kTau * p);
        e.z = 0.5f * std::sin(kTau * p);
    });
    addRest(*clip, rig.magazine, seconds);
    return clip;
}

// ---- UI panels ----

std::shared_ptr<AnimationClip> ClipAuthoring::panelSlide(std::string name, const Vec3& from, const Vec3& to,
                                                         float seconds, std::string path) {
    seconds = positive(seconds, "slide length", 0.4f);
    auto clip = std::make_shared<AnimationClip>(std::move(name), WrapMode::Once);
    clip->setLength(seconds);
    constexpr int n = 8;
    for (int i = 0; i <= n; ++i) {
        float u = float(i) / n;
        clip->addPositionKey(path, u * seconds, from + (to - from) * easeOut(u));
    }
    return clip;
}

} // namespace eng
