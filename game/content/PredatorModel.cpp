/*
 * Builds a predator from boxes, cylinders and cones sized by the measurements in its Species, and
 * gives it clips to match. buildModel takes the five part meshes from meshesFor, hangs them as
 * sibling joints under Model, adds the zone colliders, and only then reads the rig that the clips
 * are written for. Forward is +z and up is +y, and each mesh is built round its own joint. The
 * head's place is worked out in makeHead, buildModel and attackPoint alike, so a change to one has
 * to be carried through the others.
 */
#include "game/content/PredatorModel.h"

#include "game/content/AnimalModel.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipAuthoring.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/PredatorKinds.h"
#include "game/content/QuadrupedClips.h"

#include <cmath>
#include <map>

namespace game::predators {
namespace {

using eng::ClipAuthoring;
using eng::Mesh;
using eng::MeshBuilder;
using eng::Object;
using eng::Quat;
using eng::Scene;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

const Quat kNone(1, 0, 0, 0);
const Vec4 kNose(0.08f, 0.06f, 0.05f, 1);
const Vec4 kFang(0.95f, 0.93f, 0.86f, 1);

// t is not clamped: 0 gives a, 1 gives b, and the 0.15 used on the bear's hump gives the coat with
// a touch of the marks.
Vec4 mixc(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }

// A fixed scatter in 0..1, so every leopard wears the same coat.
float scatter(int i, int salt) {
    // Unsigned arithmetic wraps by definition, so the hash gives the same value on every run.
    // Another salt gives the same i an unrelated value, which lets one rosette draw its z, y, size
    // and sideways offset separately.
    uint32_t h = uint32_t(i) * 2654435761u ^ uint32_t(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits divided by 65535 can reach both ends, 0 and 1.
    return float(h & 0xFFFFu) / 65535.f;
}

// Where the head's skull sits relative to the head joint at the shoulders.
Vec3 skullCentre(const Species& sp) {
    const float h = sp.headSize;
    // The bear carries its head level with the shoulder joint, the others above it. For the
    // leopard, with a head of 0.27, the skull sits 0.068 up and 0.189 forward.
    const float rise = sp.build == Build::Bear ? 0.f : sp.build == Build::Canine ? h * 0.35f : h * 0.25f;
    return Vec3(0, rise, h * 0.7f);
}

struct PartMeshes {
    std::shared_ptr<Mesh> body, head, tail, frontLeg, backLeg;
};

std::shared_ptr<Mesh> makeBody(const Species& sp) {
    const float L = sp.bodyLength, D = sp.bodyDepth, W = sp.bodyWidth;
    MeshBuilder b;
    const int slices = 8;
    for (int i = 0; i < slices; ++i) {
        // The slice's centre as a fraction of the length, from 0.0625 at the rump to 0.9375 at the
        // chest.
        const float t = (float(i) + 0.5f) / slices;
        // Cats and wolves are narrow at the waist; a bear is one barrel.
        const float waist =
            sp.build == Build::Bear ? 0.f : 0.12f * std::exp(-std::pow((t - 0.42f) * 4.f, 2.f));
        // The cube keeps the middle nearly full and narrows the ends: the end slices lose about 20
        // percent, while the waist takes up to 12 percent around t = 0.42.
        const float taper = 1.f - 0.3f * std::pow(std::abs(t - 0.5f) * 2.f, 3.f) - waist;
        // Each slice is 2 percent longer than its share, so neighbours overlap and no gap opens
        // between them.
        b.add(Mesh::box(Vec3(W * taper, D * taper, L / slices * 1.02f)), Vec3(0, 0, -L / 2 + t * L), kNone,
              Vec3(1), sp.coat);
    }
    // The slab reaches down to -0.51 D, while the body slices end above -0.5 D, so the belly
    // colour shows from underneath.
    b.add(Mesh::box(Vec3(W * 0.78f, D * 0.22f, L * 0.78f)), Vec3(0, -D * 0.4f, 0), kNone, Vec3(1), sp.belly);

    if (sp.pattern == Pattern::Stripes) // bands round the body, thin in z
        for (int i = 0; i < 9; ++i) {
            // Nine bands run from t = 0.1 to 0.9. Their taper leaves out the waist and the width
            // gains 3 percent, so they stand out from the flanks instead of being buried in them.
            const float t = 0.1f + 0.8f * float(i) / 8.f;
            const float taper = 1.f - 0.3f * std::pow(std::abs(t - 0.5f) * 2.f, 3.f);
            b.add(Mesh::box(Vec3(W * taper * 1.03f, D * taper * 0.82f, L * 0.035f)),
                  Vec3(0, D * 0.08f, -L / 2 + t * L), math::euler(0, 0, 0), Vec3(1), sp.marks);
        }
    if (sp.pattern == Pattern::Rosettes)
        for (int i = 0; i < 34; ++i) {
            const float z = (scatter(i, 1) - 0.5f) * L * 0.86f;
            // Subtracting 0.35 rather than 0.5 puts the centres between -0.245 D and 0.455 D,
            // which favours the upper flank over the belly.
            const float y = (scatter(i, 2) - 0.35f) * D * 0.7f;
            const float s = 0.045f + 0.03f * scatter(i, 3);
            // One spot in five goes here, 6 of the 34; the other 28 take a flank by the parity of
            // i.
            if (i % 5 == 4) { // on the back
                b.add(Mesh::box(Vec3(s, 0.02f, s * 1.2f)),
                      Vec3((scatter(i, 4) - 0.5f) * W * 0.7f, D * 0.5f, z), kNone, Vec3(1), sp.marks);
                continue;
            }
            const float side = (i % 2) ? 1.f : -1.f;
            b.add(Mesh::box(Vec3(0.02f, s, s * 1.2f)), Vec3(side * W * 0.49f, y, z), kNone, Vec3(1),
                  sp.marks);
        }
    if (sp.build == Build::Bear) // the shoulder hump
        b.add(Mesh::box(Vec3(W * 0.72f, D * 0.34f, L * 0.32f)), Vec3(0, D * 0.46f, L * 0.22f),
              math::euler(-8, 0, 0), Vec3(1), mixc(sp.coat, sp.marks, 0.15f));
    if (sp.build == Build::Canine) // the darker saddle
        b.add(Mesh::box(Vec3(W * 0.86f, D * 0.18f, L * 0.5f)), Vec3(0, D * 0.44f, -L * 0.05f), kNone, Vec3(1),
              sp.marks);
    if (sp.mane) // the mane runs down the chest
        b.add(Mesh::box(Vec3(W * 1.05f, D * 0.95f, L * 0.22f)), Vec3(0, -D * 0.02f, L * 0.4f), kNone, Vec3(1),
              sp.marks);
    return b.buildShared(true);
}

std::shared_ptr<Mesh> makeHead(const Species& sp) {
    const float h = sp.headSize, W = sp.bodyWidth, D = sp.bodyDepth;
    const Vec3 hc = skullCentre(sp);
    MeshBuilder b;
    // The neck, from the shoulder joint up to the skull.
    const float neckLen = std::sqrt(hc.y * hc.y + hc.z * hc.z);
    // Measured from upright towards +z, so the cylinder runs from the joint to the skull. Cats
    // lean at about 70 degrees; the bear has no rise, so its neck lies almost flat at about 89.8.
    const float neckTilt = std::atan2(hc.z, std::max(0.001f, hc.y)) * math::kRad2Deg;
    b.add(Mesh::cylinder(std::min(W, D) * (sp.build == Build::Bear ? 0.42f : 0.32f), neckLen, 6), hc * 0.5f,
          math::euler(neckTilt, 0, 0), Vec3(1), sp.coat);

    const bool bear = sp.build == Build::Bear, canine = sp.build == Build::Canine;
    const Vec3 skull = bear ? Vec3(h, h * 0.9f, h * 0.95f) : Vec3(h * 0.9f, h * 0.8f, h * 0.9f);
    b.add(Mesh::box(skull), hc, kNone, Vec3(1), sp.coat);
    // Muzzle: short on cats, long on the wolf, pale and broad on the bear.
    const Vec3 muzzleSize = canine ? Vec3(h * 0.42f, h * 0.34f, h * 0.8f)
                            : bear ? Vec3(h * 0.55f, h * 0.45f, h * 0.55f)
                                   : Vec3(h * 0.58f, h * 0.4f, h * 0.45f);
    // A tenth of the muzzle's length stays sunk in the skull, so the two join without a gap.
    const Vec3 muzzle = hc + Vec3(0, -h * 0.18f, skull.z * 0.5f + muzzleSize.z * 0.4f);
    b.add(Mesh::box(muzzleSize), muzzle, kNone, Vec3(1), bear ? sp.marks : mixc(sp.coat, sp.belly, 0.5f));
    const Vec3 tip = muzzle + Vec3(0, muzzleSize.y * 0.3f, muzzleSize.z * 0.5f);
    b.add(Mesh::box(Vec3(h * 0.2f, h * 0.14f, h * 0.08f)), tip, kNone, Vec3(1), kNose);
    for (float s : {-1.f, 1.f}) // fangs, shown best in the lunge
        b.add(Mesh::cone(h * 0.05f, h * 0.18f, 4),
              muzzle + Vec3(s * muzzleSize.x * 0.3f, -muzzleSize.y * 0.5f, muzzleSize.z * 0.38f),
              math::euler(180, 0, 0), Vec3(1), kFang);

    for (float s : {-1.f, 1.f}) {
        const Vec3 earAt = hc + Vec3(s * skull.x * 0.32f, skull.y * 0.48f, -skull.z * 0.15f);
        if (canine)
            b.add(Mesh::cone(h * 0.13f, h * 0.42f, 4), earAt, math::euler(-10, 0, -s * 10.f), Vec3(1),
                  sp.coat);
        else if (bear)
            b.add(Mesh::box(Vec3(h * 0.22f, h * 0.2f, h * 0.1f)), earAt + Vec3(s * h * 0.05f, 0, 0), kNone,
                  Vec3(1), sp.coat);
        else
            b.add(Mesh::cone(h * 0.16f, h * 0.22f, 5), earAt, math::euler(0, 0, -s * 15.f), Vec3(1),
                  mixc(sp.coat, kNose, 0.3f));
        const Vec4 eye = bear ? Vec4(0.05f, 0.04f, 0.03f, 1) : Vec4(0.85f, 0.72f, 0.2f, 1);
        // The scale never drops below 1, so a small head keeps visible eyes: the leopard's 0.27
        // would give 0.81 and is held at 1, while the bear's 0.42 gives 1.26.
        b.add(Mesh::box(Vec3(0.03f, 0.025f, 0.02f) * std::max(1.f, h * 3.f)),
              hc + Vec3(s * skull.x * 0.36f, skull.y * 0.15f, skull.z * 0.5f), kNone, Vec3(1), eye);
        // The side of the skull is at 0.5 of its width, so thin boxes centred at 0.51 stand just
        // proud of the cheek.
        if (sp.pattern == Pattern::Stripes) // cheek stripes
            for (int k = 0; k < 2; ++k)
                b.add(Mesh::box(Vec3(0.02f, h * 0.35f, h * 0.06f)),
                      hc + Vec3(s * skull.x * 0.51f, -h * 0.05f, -h * 0.1f - h * 0.18f * float(k)),
                      math::euler(20, 0, 0), Vec3(1), sp.marks);
        // The three spots step down and forward along the cheek, from 0.15 h above the skull's
        // centre to 0.09 h below it.
        if (sp.pattern == Pattern::Rosettes)
            for (int k = 0; k < 3; ++k)
                b.add(Mesh::box(Vec3(0.02f, h * 0.08f, h * 0.08f)),
                      hc + Vec3(s * skull.x * 0.51f, h * (0.15f - 0.12f * float(k)),
                                -h * 0.2f + h * 0.15f * float(k)),
                      kNone, Vec3(1), sp.marks);
    }
    if (sp.mane) { // a collar of mane round the face, and a crest over the neck
        // The collar runs from 0.6 h behind the skull's centre up to that centre, so the front of
        // the face and the muzzle stay clear of it.
        b.add(Mesh::box(Vec3(h * 1.7f, h * 1.6f, h * 0.6f)), hc + Vec3(0, -h * 0.1f, -h * 0.3f), kNone,
              Vec3(1), sp.marks);
        b.add(Mesh::box(Vec3(h * 1.0f, h * 0.5f, h * 1.1f)), hc + Vec3(0, h * 0.45f, -h * 0.7f),
              math::euler(20, 0, 0), Vec3(1), sp.marks);
    }
    return b.buildShared(true);
}

std::shared_ptr<Mesh> makeTail(const Species& sp) {
    const float L = sp.bodyLength, W = sp.bodyWidth;
    MeshBuilder b;
    // Adds one piece of tail and returns its far end, so the next can start there. An angle of 0
    // hangs straight down and 90 points straight back; beyond 90 the piece rises, which is how 115
    // makes the curl.
    auto segment = [&](Vec3 from, float angleFromDown, float len, float radius, const Vec4& c) {
        const float a = angleFromDown * math::kDeg2Rad;
        const Vec3 d(0, -std::cos(a), -std::sin(a));
        b.add(Mesh::cylinder(radius, len, 6), from + d * (len * 0.5f), math::euler(angleFromDown, 0, 0),
              Vec3(1), c);
        return from + d * len;
    };
    switch (sp.build) {
    case Build::Cat: {
        // Hangs, then curls up at the tip.
        const Vec3 mid = segment(Vec3(0), 35.f, L * 0.42f, W * 0.07f, sp.coat);
        // The leopard's tail falls 0.46 m over the first piece and climbs 0.17 m over this one, so
        // the tip ends about 0.29 m below the joint.
        const Vec3 end = segment(mid, 115.f, L * 0.3f, W * 0.06f,
                                 sp.pattern == Pattern::Stripes ? sp.marks : mixc(sp.coat, sp.marks, 0.25f));
        b.add(Mesh::box(Vec3(W * 0.16f)), end, kNone, Vec3(1),
              sp.mane ? sp.marks : mixc(sp.coat, sp.marks, 0.6f));
        break;
    }
    case Build::Canine: {
        const Vec3 end = segment(Vec3(0), 30.f, L * 0.45f, W * 0.15f, sp.coat);
        b.add(Mesh::box(Vec3(W * 0.24f, W * 0.3f, W * 0.24f)), end, kNone, Vec3(1), sp.marks);
        break;
    }
    case Build::Bear:
        b.add(Mesh::box(Vec3(W * 0.2f, W * 0.18f, W * 0.14f)), Vec3(0, -0.04f, -0.06f), kNone, Vec3(1),
              sp.coat);
        break;
    }
    return b.buildShared(true);
}

std::shared_ptr<Mesh> makeLeg(const Species& sp, bool front) {
    const float len = sp.legLength, W = sp.bodyWidth;
    const float thick = W *
                        (sp.build == Build::Bear     ? 0.34f
                         : sp.build == Build::Canine ? 0.22f
                                                     : 0.27f) *
                        (front ? 1.05f : 1.f);
    const Vec4 low = sp.build == Build::Canine ? mixc(sp.coat, sp.belly, 0.5f) : sp.coat;
    MeshBuilder b;
    // The leg hangs from the hip at y = 0. The upper part ends at -0.545 len and the lower starts
    // at -0.47 len, so they overlap, and the sole of the paw lands at -len.
    b.add(Mesh::box(Vec3(thick, len * 0.55f, thick * 1.2f)), Vec3(0, -len * 0.27f, 0), kNone, Vec3(1),
          sp.coat);
    b.add(Mesh::box(Vec3(thick * 0.8f, len * 0.5f, thick * 0.85f)), Vec3(0, -len * 0.72f, 0), kNone, Vec3(1),
          low);
    // Broad paws.
    b.add(Mesh::box(Vec3(thick * 1.15f, len * 0.1f, thick * 1.6f)), Vec3(0, -len * 0.95f, thick * 0.3f),
          kNone, Vec3(1), mixc(low, kNose, 0.25f));
    return b.buildShared(true);
}

// Built once per species and shared, so every predator of a kind draws instanced.
const PartMeshes& meshesFor(const Species& sp) {
    // Keyed by templateName alone, so two species with one name would share the first one's
    // meshes. The keys are views, so the text behind them has to outlive the cache, as the
    // literals in kAll do.
    static std::map<std::string_view, PartMeshes> cache;
    auto it = cache.find(sp.templateName);
    if (it == cache.end())
        it = cache
                 .emplace(sp.templateName, PartMeshes{makeBody(sp), makeHead(sp), makeTail(sp),
                                                      makeLeg(sp, true), makeLeg(sp, false)})
                 .first;
    // Map entries stay where they are when others are added, so the returned reference remains
    // valid.
    return it->second;
}

// The crouch the predator holds while it sizes the player up: hips and shoulders low, the stiff legs splayed
// so the paws stay on the ground, head low and scanning, tail lashing.
struct Crouch {
    // drop is in metres, legAngle in degrees.
    float drop, legAngle;
};
// A stiff leg tilted by an angle reaches down by its length times the cosine, so the drop fixes
// the angle. At 0.22 of the leg the cosine is 0.78 and the angle about 38.7 degrees, whatever the
// species.
Crouch crouchOf(const Species& sp) {
    const float drop = 0.22f * sp.legLength;
    return {drop, std::acos(1.f - drop / sp.legLength) * math::kRad2Deg};
}

std::shared_ptr<eng::AnimationClip> stalkClip(const QuadrupedClips::Rig& rig, const Species& sp) {
    const float T = 1.2f;
    const Crouch c = crouchOf(sp);
    // The clip loops, so the last key of each track repeats its first; otherwise the pose would
    // jump every 1.2 seconds.
    auto clip = std::make_shared<eng::AnimationClip>("aimPose", eng::WrapMode::Loop);
    clip->setLength(T);
    ClipAuthoring::addPoses(*clip, rig.body,
                            {{0, {0, -c.drop, 0}, {4, 0, 0}},
                             {T * 0.5f, {0, -c.drop * 1.06f, 0}, {4, 0, 1.5f}},
                             {T, {0, -c.drop, 0}, {4, 0, 0}}});
    // The head sinks by 1.2 times the drop, further than the shoulders, and turns 8 degrees to
    // either side once per loop.
    ClipAuthoring::addPoses(*clip, rig.head,
                            {{0, {0, -c.drop * 1.2f, 0.03f}, {10, 0, 0}},
                             {T * 0.25f, {0, -c.drop * 1.2f, 0.03f}, {10, 8, 0}},
                             {T * 0.75f, {0, -c.drop * 1.2f, 0.03f}, {10, -8, 0}},
                             {T, {0, -c.drop * 1.2f, 0.03f}, {10, 0, 0}}});
    for (int i = 0; i < 4; ++i) {
        // A negative angle swings the leg forward and a positive one back, so front and hind paws
        // spread apart. The legs are siblings of the body too and need the drop in their own keys.
        const float a = i < 2 ? -c.legAngle : c.legAngle;
        ClipAuthoring::addPoses(*clip, rig.legs[i],
                                {{0, {0, -c.drop, 0}, {a, 0, 0}}, {T, {0, -c.drop, 0}, {a, 0, 0}}});
        ClipAuthoring::addRest(*clip, rig.knees[i], T);
    }
    // The tail is the body's neighbour, not its child: it drops with the hips.
    const Vec3 low(0, -c.drop, 0);
    ClipAuthoring::addPoses(*clip, rig.tail,
                            {{0, low, {-10, 0, 0}},
                             {T * 0.25f, low, {-10, 28, 0}},
                             {T * 0.5f, low, {-10, 0, 0}},
                             {T * 0.75f, low, {-10, -28, 0}},
                             {T, low, {-10, 0, 0}}});
    ClipAuthoring::addRest(*clip, rig.root, T);
    return clip;
}

// From the crouch a lunge forward with the jaws up and the front paws raking, then back into the crouch.
std::shared_ptr<eng::AnimationClip> lungeClip(const QuadrupedClips::Rig& rig, const Species& sp) {
    const float T = 0.7f;
    // The first and last keys below match the opening pose of stalkClip, so passing from one clip
    // to the other and back shows no jump. Change the two together.
    const Crouch c = crouchOf(sp);
    // For the leopard this is about 0.30 m forward and 0.03 m up.
    const float reach = 0.22f * sp.bodyLength, lift = 0.06f * sp.legLength;
    auto clip = std::make_shared<eng::AnimationClip>("Attack", eng::WrapMode::Once);
    clip->setLength(T);
    auto crouch = [&](float t, float down, Vec3 euler) {
        return ClipAuthoring::PoseKey{t, {0, -down, 0}, euler};
    };
    // The strike is out after 0.126 s and held until 0.28 s; the remaining 0.42 s is the slower
    // return to the crouch.
    ClipAuthoring::addPoses(*clip, rig.body,
                            {crouch(0, c.drop, {4, 0, 0}),
                             {0.18f * T, {0, lift, reach}, {-8, 0, 0}},
                             {0.4f * T, {0, lift, reach}, {-6, 0, 0}},
                             crouch(T, c.drop, {4, 0, 0})});
    // The head travels up to 1.3 times as far as the body, so the jaws lead. Its pitch goes from
    // -25 to -5, which brings them down again during the hold.
    ClipAuthoring::addPoses(*clip, rig.head,
                            {{0, {0, -c.drop * 1.2f, 0.03f}, {10, 0, 0}},
                             {0.18f * T, {0, lift * 1.5f, reach * 1.3f}, {-25, 0, 0}},
                             {0.4f * T, {0, lift, reach * 1.2f}, {-5, 0, 0}},
                             {T, {0, -c.drop * 1.2f, 0.03f}, {10, 0, 0}}});
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const float rest = front ? -c.legAngle : c.legAngle;
        // Mirrors the roll, so the front paws swing 12 degrees apart and then 8 degrees inwards.
        const float side = (i % 2) ? 1.f : -1.f;
        // The two front paws rake one after the other; the hind legs push off.
        const float rake = front ? (i == 0 ? -80.f : -55.f) : 35.f;
        // One front paw falls back from -80 to -45 while the other goes on from -55 to -85.
        const float rake2 = front ? (i == 0 ? -45.f : -85.f) : 30.f;
        ClipAuthoring::addPoses(*clip, rig.legs[i],
                                {{0, {0, -c.drop, 0}, {rest, 0, 0}},
                                 {0.18f * T, {0, lift, reach}, {rake, 0, front ? side * 12.f : 0.f}},
                                 {0.4f * T, {0, lift, reach}, {rake2, 0, front ? -side * 8.f : 0.f}},
                                 {T, {0, -c.drop, 0}, {rest, 0, 0}}});
        ClipAuthoring::addRest(*clip, rig.knees[i], T);
    }
    ClipAuthoring::addPoses(*clip, rig.tail,
                            {{0, {0, -c.drop, 0}, {-10, 0, 0}},
                             {0.18f * T, {0, lift, reach}, {-35, 0, 0}},
                             {0.4f * T, {0, lift, reach}, {-30, 0, 0}},
                             {T, {0, -c.drop, 0}, {-10, 0, 0}}});
    ClipAuthoring::addRest(*clip, rig.root, T);
    return clip;
}

} // namespace

AttackPoint attackPoint(const Species& sp) {
    // Starts from the same head joint as buildModel, 0.75 D above the hips and 0.47 L forward. The
    // 1.25 h clears the longest muzzle, as the wolf's nose ends 1.21 h ahead of its skull centre.
    // The leopard's point comes out about 0.90 high and 1.21 forward.
    const float H = sp.legLength, D = sp.bodyDepth, L = sp.bodyLength, h = sp.headSize;
    const Vec3 hc = skullCentre(sp);
    return {H + D * 0.75f + hc.y - h * 0.1f, L * 0.47f + hc.z + h * 1.25f + 0.05f};
}

Object& buildModel(Scene& s, Object& root, const Species& sp, bool withColliders) {
    const PartMeshes& m = meshesFor(sp);
    const float L = sp.bodyLength, D = sp.bodyDepth, W = sp.bodyWidth, H = sp.legLength, h = sp.headSize;
    Object& model = s.createObject("Model", &root);
    // Half the depth above hip height, so the underside meets the top of the legs; 0.745 for the
    // leopard.
    const float bodyY = H + D * 0.5f;
    Object& body = animals::modelPart(s, model, "Body", m.body, Vec3(0, bodyY, 0));
    Object& head = animals::modelPart(s, model, "Head", m.head, Vec3(0, H + D * 0.75f, L * 0.47f));
    animals::modelPart(s, model, "Tail", m.tail, Vec3(0, H + D * 0.8f, -L * 0.5f));
    const float sx = W * 0.32f, fz = L * 0.36f, bz = -L * 0.36f;
    // The leg joints sit 2 cm above hip height, so the tops of the legs stay tucked into the body.
    Object* legs[4] = {
        &animals::modelPart(s, model, "LegFL", m.frontLeg, Vec3(-sx, H + 0.02f, fz)),
        &animals::modelPart(s, model, "LegFR", m.frontLeg, Vec3(sx, H + 0.02f, fz)),
        &animals::modelPart(s, model, "LegBL", m.backLeg, Vec3(-sx, H + 0.02f, bz)),
        &animals::modelPart(s, model, "LegBR", m.backLeg, Vec3(sx, H + 0.02f, bz)),
    };

    // The zones sit on the joints, so they follow the animated parts. The dead-body templates
    // leave them out.
    if (withColliders) {
        animals::zoneCollider(body, "body", Vec3(0), Vec3(W, D, L * 0.9f));
        animals::organColliders(body, W, D, L);
        const Vec3 hc = skullCentre(sp);
        // The box reaches from 0.55 h behind the skull's centre to 0.95 h ahead of it, so it takes
        // in the skull and much of the muzzle.
        animals::zoneCollider(head, "head", hc + Vec3(0, 0, h * 0.2f), Vec3(h * 0.95f, h * 0.95f, h * 1.5f));
        // The 8 cm floor is for narrower bodies than the present ones; the wolf, the narrowest,
        // gives 9 cm.
        const float thick = std::max(0.08f, W * 0.3f);
        for (int i = 0; i < 4; ++i)
            animals::zoneCollider(*legs[i], i < 2 ? "FrontLeg" : "BackLeg", Vec3(0, -H * 0.5f, 0),
                                  Vec3(thick, H * 0.95f, thick));
    }

    auto& anim = model.addComponent<eng::Animation>();
    // The rig is read from the model's parts, so they all have to be in place by now.
    QuadrupedClips::Rig rig = QuadrupedClips::rig(model);
    rig.height = bodyY;
    const float stride = std::max(0.35f, H * 1.1f);
    // Stride over speed sets the time of a cycle, so a faster walker steps quicker: the leopard's
    // 0.572 m at 1.6 gives about 0.79 s. The floor under the speed prevents a division by zero.
    anim.addClip("Walk", QuadrupedClips::walk(rig, stride / std::max(0.3f, sp.walkSpeed) * 2.2f));
    // Held at 0.3 s or more, so short legs at high speed do not blur; the leopard comes to about
    // 0.33 s.
    anim.addClip("Run", QuadrupedClips::run(rig, std::max(0.3f, stride / sp.runSpeed * 4.f)));
    anim.addClip("Idle", QuadrupedClips::idle(rig, 3.f));
    anim.addClip("aimPose", stalkClip(rig, sp));
    anim.addClip("Attack", lungeClip(rig, sp));
    anim.addClip("Death", QuadrupedClips::death(rig));
    // The dead-body templates replace this with "Death" after the model is built.
    anim.setDefaultClip("Idle");
    // The zone colliders ride on the joints, so the pose matters even while the animal is out of
    // view.
    anim.setAnimateOffscreen(true);
    return model;
}

} // namespace game::predators
