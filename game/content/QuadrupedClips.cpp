/*
 * Turns a four-legged model's joints into looping walk, run and idle clips and a death clip that
 * holds its end. `rig` comes first: it reads the joints with their rest poses and the height that
 * scales the bobbing and the fall. The loops compute offsets from rest with sines of the phase
 * `p`, which runs from 0 to 1 over a cycle; whole numbers of turns bring the last pose back to the
 * first. A joint that a clip doesn't move is pinned at rest, as another clip may have moved it.
 */
#include "game/content/QuadrupedClips.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
using A = eng::ClipAuthoring;
constexpr float kTau = 2.f * eng::math::kPi;
} // namespace

QuadrupedClips::Rig QuadrupedClips::rig(const eng::Object& model) { return rig(model, Names{}); }

QuadrupedClips::Rig QuadrupedClips::rig(const eng::Object& model, const Names& n) {
    Rig q;
    q.root = A::joint(model, "");
    q.body = A::joint(model, n.body);
    q.head = A::joint(model, n.head);
    q.tail = A::joint(model, n.tail, false);
    // The order FL, FR, BL, BR is what the phase tables and the front/back test in `death` count
    // on.
    const std::string* legs[4] = {&n.legFL, &n.legFR, &n.legBL, &n.legBR};
    for (int i = 0; i < 4; ++i) {
        q.legs[i] = A::joint(model, *legs[i]);
        q.knees[i] = A::joint(model, *legs[i] + "/" + n.knee, false);
    }
    // The highest of the body and leg joints counts: body at 0.6 and legs at 0.7 give 0.7. At 0.05
    // or less, 0.5 stands in, so the movements scaled by the height don't vanish.
    float h = q.body.present ? q.body.position.y : 0.f;
    for (const auto& l : q.legs)
        if (l.present) h = std::max(h, l.position.y);
    q.height = h > 0.05f ? h : 0.5f;
    return q;
}

std::shared_ptr<eng::AnimationClip> QuadrupedClips::walk(const Rig& rig, float cycle) {
    cycle = A::length(cycle, "walk cycle", 1.f);
    auto clip = A::makeClip("walk", eng::WrapMode::Loop, cycle);
    const float phase[4] = {0.f, 0.5f, 0.5f, 0.f}; // diagonal pairs: FL with BR, FR with BL
    for (int i = 0; i < 4; ++i) {
        A::keyCycle(*clip, rig.legs[i], cycle,
                    [&](float p, eng::Vec3&, eng::Vec3& e) { e.x = 22.f * std::sin(kTau * (p + phase[i])); });
        // The knee bends while the cosine is positive, which is while the leg's angle rises; for
        // the rest of the cycle it is straight.
        A::keyCycle(*clip, rig.knees[i], cycle, [&](float p, eng::Vec3&, eng::Vec3& e) {
            e.x = -28.f * std::max(0.f, std::cos(kTau * (p + phase[i]))); // bent while swinging forward
        });
    }
    const float h = rig.height;
    A::keyCycle(*clip, rig.body, cycle, [&](float p, eng::Vec3& o, eng::Vec3& e) {
        // Two bobs a cycle, one for each diagonal pair's swing; at a height of 0.8 the body moves
        // 2 cm either way.
        o.y = 0.025f * h * std::cos(2.f * kTau * p);
        e.z = 2.f * std::sin(kTau * p);
    });
    A::keyCycle(*clip, rig.head, cycle,
                [&](float p, eng::Vec3&, eng::Vec3& e) { e.x = 4.f * std::sin(2.f * kTau * p); });
    A::keyCycle(*clip, rig.tail, cycle,
                [&](float p, eng::Vec3&, eng::Vec3& e) { e.y = 10.f * std::sin(kTau * p); });
    A::addRest(*clip, rig.root, cycle);
    return clip;
}

std::shared_ptr<eng::AnimationClip> QuadrupedClips::run(const Rig& rig, float cycle) {
    cycle = A::length(cycle, "run cycle", 0.55f);
    auto clip = A::makeClip("run", eng::WrapMode::Loop, cycle);
    // At p = 0.25 the legs stand at about 42, 37, -42 and -37 degrees: a pair moves nearly
    // together and the two pairs are half a cycle apart.
    const float phase[4] = {0.f, 0.08f, 0.5f, 0.58f}; // fronts, then backs, each pair slightly staggered
    for (int i = 0; i < 4; ++i) {
        A::keyCycle(*clip, rig.legs[i], cycle,
                    [&](float p, eng::Vec3&, eng::Vec3& e) { e.x = 42.f * std::sin(kTau * (p + phase[i])); });
        A::keyCycle(*clip, rig.knees[i], cycle, [&](float p, eng::Vec3&, eng::Vec3& e) {
            e.x = -50.f * std::max(0.f, std::cos(kTau * (p + phase[i])));
        });
    }
    const float h = rig.height;
    A::keyCycle(*clip, rig.body, cycle, [&](float p, eng::Vec3& o, eng::Vec3& e) {
        o.y = 0.06f * h * std::sin(kTau * p);
        e.x = 6.f * std::sin(kTau * p + 0.5f * eng::math::kPi);
    });
    A::keyCycle(*clip, rig.head, cycle, [&](float p, eng::Vec3&, eng::Vec3& e) {
        e.x = -6.f * std::sin(kTau * p + 0.5f * eng::math::kPi);
    });
    A::keyCycle(*clip, rig.tail, cycle,
                [&](float p, eng::Vec3&, eng::Vec3& e) { e.x = -20.f + 6.f * std::sin(kTau * p); });
    A::addRest(*clip, rig.root, cycle);
    return clip;
}

std::shared_ptr<eng::AnimationClip> QuadrupedClips::idle(const Rig& rig, float cycle) {
    cycle = A::length(cycle, "idle cycle", 4.f);
    auto clip = A::makeClip("idle", eng::WrapMode::Loop, cycle);
    for (int i = 0; i < 4; ++i) {
        A::addRest(*clip, rig.legs[i], cycle);
        A::addRest(*clip, rig.knees[i], cycle);
    }
    const float h = rig.height;
    A::keyCycle(*clip, rig.body, cycle,
                [&](float p, eng::Vec3& o, eng::Vec3&) { o.y = 0.008f * h * std::sin(2.f * kTau * p); });
    A::keyCycle(*clip, rig.head, cycle, [&](float p, eng::Vec3&, eng::Vec3& e) {
        e.y = 18.f * std::sin(kTau * p);                 // looks left and right
        // The dip peaks at p = 0.5, where the sideways look passes through zero, so the head is
        // lowest when it faces straight ahead.
        e.x = 14.f * (0.5f - 0.5f * std::cos(kTau * p)); // and dips to graze halfway through
    });
    A::keyCycle(*clip, rig.tail, cycle, [&](float p, eng::Vec3&, eng::Vec3& e) {
        // The second factor is zero for the back half of the cycle: two flicks, then rest.
        e.y = 14.f * std::sin(4.f * kTau * p) * std::max(0.f, std::sin(kTau * p)); // flicks in bursts
    });
    A::addRest(*clip, rig.root, cycle);
    return clip;
}

std::shared_ptr<eng::AnimationClip> QuadrupedClips::death(const Rig& rig, float seconds) {
    seconds = A::length(seconds, "death length", 1.2f);
    auto clip = A::makeClip("death", eng::WrapMode::ClampForever, seconds);
    const float T = seconds;
    // The root rolls about the body's centre, which sinks to lying height.
    if (rig.root.present) {
        const eng::Vec3 centre(0, rig.height, 0);
        constexpr int n = 12;
        for (int i = 0; i <= n; ++i) {
            float u = float(i) / n;
            // The roll starts at u = 0.15 and is done at 0.75; after that the root lies still.
            float e = A::smooth(eng::math::clamp01((u - 0.15f) / 0.6f));
            eng::Quat roll = eng::math::euler(0, 0, 90.f * e);
            eng::Vec3 lift(0, rig.height * (1.f - 0.65f * e), 0);
            // Subtracting the turned centre makes the roll pivot there instead of at the feet. At
            // the start the two terms cancel; at the end, with a height of 0.8, the root is 0.8 to
            // the side and 0.28 up, which leaves the centre at 0.35 of its height.
            clip->addPositionKey(rig.root.path, u * T,
                                 rig.root.position + rig.root.rotation * (lift - roll * centre));
            clip->addRotationKey(rig.root.path, u * T, rig.root.rotation * roll);
        }
    }
    for (int i = 0; i < 4; ++i) {
        float stiff = i < 2 ? -30.f : 30.f; // front legs reach forward, back legs backward
        A::addPoses(*clip, rig.legs[i],
                    {{0, {}, {}},
                     {0.3f * T, {}, {stiff * 0.3f, 0, 0}},
                     {0.8f * T, {}, {stiff, 0, 0}},
                     {T, {}, {stiff, 0, 0}}});
        A::addRest(*clip, rig.knees[i], T);
    }
    A::addRest(*clip, rig.body, T);
    A::addPoses(*clip, rig.head,
                {{0, {}, {}}, {0.4f * T, {}, {-10, 0, 0}}, {0.9f * T, {}, {35, 0, 0}}, {T, {}, {35, 0, 0}}});
    A::addPoses(*clip, rig.tail, {{0, {}, {}}, {0.7f * T, {}, {25, 0, 0}}, {T, {}, {25, 0, 0}}});
    return clip;
}

} // namespace game
