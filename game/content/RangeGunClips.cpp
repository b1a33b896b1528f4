/*
 * Adds to a weapon's Animation the clips its kind needs: draw, put away, fidget, melee and throw
 * for all, then shots or firing loops, bolt or pump cycle and reloads, chosen by `gun.kind` and
 * the gun's times. `addClips` finds the joints first, then hands `clip` lists of moves, whose keys
 * are offsets from rest at times in seconds. Clips meant to follow one another share the pose they
 * meet in, so a change to the last key of one has to be made in the first key of the next.
 */
#include "game/content/RangeGunClips.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipAuthoring.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace game::gunclips {
namespace {

using eng::ClipAuthoring;
using eng::RigJoint;
using eng::Vec3;
using eng::WrapMode;
using Key = ClipAuthoring::PoseKey;
using weapons::Kind;

struct Rig {
    RigJoint model, action, magazine, second;
    std::vector<RigJoint> all() const { return {model, action, magazine, second}; }
};

// `joint` points into the caller's Rig, which has to outlive the call to `clip`.
struct Move {
    const RigJoint* joint;
    std::vector<Key> keys;
};

// A clip that moves some joints and pins the rest at rest, so cross-fades never strand a joint.
std::shared_ptr<eng::AnimationClip> clip(const Rig& rig, const char* name, float seconds, WrapMode wrap,
                                         std::vector<Move> moves) {
    auto c = std::make_shared<eng::AnimationClip>(name, wrap);
    c->setLength(seconds);
    for (const RigJoint& j : rig.all()) {
        // A weapon without this part gets no track for it, and a move meant for it drops out here;
        // that is why callers may pass an absent joint.
        if (!j.present) continue;
        bool moved = false;
        for (const Move& m : moves)
            if (m.joint->path == j.path) {
                ClipAuthoring::addPoses(*c, j, m.keys);
                moved = true;
            }
        if (!moved) ClipAuthoring::addRest(*c, j, seconds);
    }
    return c;
}

// How far the weapon drops and tips when out of use. `kHide` ends in this pose and `kReady` begins
// in it, so swapping weapons meets at the same place.
const Vec3 kLow{0, -0.22f, -0.05f}, kTilt{35, -10, 15};

} // namespace

// Counts from 1: 3 gives "reloadB3", while 0 or 7 gives an empty string. The names are static, so
// the pointer stays valid.
const char* chamber(int k) {
    static const char* names[6] = {"reloadB1", "reloadB2", "reloadB3", "reloadB4", "reloadB5", "reloadB6"};
    return k >= 1 && k <= 6 ? names[k - 1] : "";
}

void addClips(eng::Animation& anim, const eng::Object& weapon, const weapons::Gun& gun) {
    Rig r;
    r.model = ClipAuthoring::joint(weapon, "Model");
    // The grenadier shares the revolver's cylinder and its chamber-by-chamber reload.
    const bool drum = gun.kind == Kind::Revolver || gun.kind == Kind::Grenadier;
    const char* action = gun.kind == Kind::Pistols   ? "Model/Right"
                         : drum                      ? "Model/Cylinder"
                         : gun.kind == Kind::Rocket  ? "Model/Rocket"
                         : gun.kind == Kind::Shotgun ? "Model/Pump"
                         : gun.kind == Kind::Lmg     ? "Model/Cover"
                         : gun.kind == Kind::Coil    ? "Model/Barrel"
                                                     : "Model/Bolt";
    r.action = ClipAuthoring::joint(weapon, action, false);
    r.magazine = ClipAuthoring::joint(weapon, "Model/Magazine", false);
    r.second = ClipAuthoring::joint(weapon, "Model/Left", false);
    const RigJoint &M = r.model, &A = r.action, &G = r.magazine, &S = r.second;
    // Slows the draw from 0.5 to 0.7 s and, further down, adds to the kick.
    const float heavy = gun.kind == Kind::Lmg || gun.kind == Kind::Sniper ? 1.4f : 1.f;
    auto add = [&](std::shared_ptr<eng::AnimationClip> c) { anim.addClip(c); };

    add(clip(r, kReady, 0.5f * heavy, WrapMode::Once, {{&M, {{0, kLow, kTilt}, {0.5f * heavy, {}, {}}}}}));
    // Put away holds its last pose and keeps the gate shut until the inventory switches the weapon off.
    add(clip(r, kHide, 0.35f, WrapMode::ClampForever, {{&M, {{0, {}, {}}, {0.35f, kLow, kTilt}}}}));
    add(clip(r, kFidget, 2.4f, WrapMode::Once,
             {{&M,
               {{0, {}, {}},
                {0.5f, {0.03f, 0.03f, 0}, {-10, -25, -50}},
                {1.6f, {0.03f, 0.03f, 0}, {-5, -30, -60}},
                {2.4f, {}, {}}}}}));
    add(clip(r, kMelee, 0.55f, WrapMode::Once,
             {{&M,
               {{0, {}, {}},
                {0.15f, {0.05f, 0.02f, -0.06f}, {-10, 30, 20}},
                {0.27f, {-0.08f, 0, 0.14f}, {5, -35, -15}},
                {0.55f, {}, {}}}}}));
    add(clip(r, kThrow, 0.8f, WrapMode::Once,
             {{&M, {{0, {}, {}}, {0.15f, kLow, {40, 0, 10}}, {0.6f, kLow, {40, 0, 10}}, {0.8f, {}, {}}}}}));

    // The shot: the kick, and the action flicking back.
    const float f = gun.fireSeconds > 0 ? gun.fireSeconds : 0.2f;
    // Gives 0.025 m for a plain gun, 0.029 for sniper and LMG and 0.035 for the shotgun.
    const float kickBack = 0.015f + 0.01f * heavy * (gun.kind == Kind::Shotgun ? 2.f : 1.f);
    const bool big = gun.kind == Kind::Sniper || gun.kind == Kind::Shotgun || gun.kind == Kind::Rocket;
    const float kickUp = big ? 9.f : 4.f;
    // The kick peaks at a fifth of the shot and has settled by its end. The slide lags a little,
    // at 0.3, and moves just for rifle and LMG; the sniper's bolt and the shotgun's pump rest here
    // and work in `kCycle`.
    auto shot = [&](const char* name, const RigJoint& j, const RigJoint* slide) {
        std::vector<Move> m = {
            {&j, {{0, {}, {}}, {0.2f * f, {0, 0.004f, -kickBack}, {-kickUp, 0, 0}}, {f, {}, {}}}}};
        if (slide && slide->present && (gun.kind == Kind::Rifle || gun.kind == Kind::Lmg))
            m.push_back({slide, {{0, {}, {}}, {0.3f * f, {0, 0, -0.03f}, {}}, {f, {}, {}}}});
        return clip(r, name, f, WrapMode::Once, std::move(m));
    };
    // The two pistols fire on their own joints, so one kicks while the other stays at rest.
    if (gun.kind == Kind::Pistols) {
        add(shot(kFireRight, A, nullptr));
        add(shot(kFireLeft, S, nullptr));
    } else if (gun.kind == Kind::Coil) {
        // First and last pose are the same, so the loop runs on without a jump; the flame and disc
        // loops do likewise.
        add(clip(r, kFireLoop, 0.3f, WrapMode::Loop,
                 {{&M,
                   {{0, {}, {}},
                    {0.1f, {0.002f, 0.002f, -0.006f}, {-0.6f, 0, 0.4f}},
                    {0.2f, {-0.002f, 0, -0.004f}, {-0.3f, 0, -0.4f}},
                    {0.3f, {}, {}}}}}));
    } else if (gun.kind == Kind::Flame) {
        add(clip(r, kFireLoop, 0.4f, WrapMode::Loop,
                 {{&M,
                   {{0, {}, {}},
                    {0.13f, {0.003f, 0.004f, -0.004f}, {-1.5f, 0.5f, 0.8f}},
                    {0.27f, {-0.003f, 0.001f, -0.002f}, {-0.8f, -0.5f, -0.8f}},
                    {0.4f, {}, {}}}}}));
    } else if (gun.kind == Kind::Disc) {
        // Cutting: pressed in and shaking; the end clip lifts it back off the work.
        add(clip(r, kFireLoop, 0.2f, WrapMode::Loop,
                 {{&M,
                   {{0, {0, -0.01f, 0.02f}, {-3, 0, 0}},
                    {0.07f, {0.002f, -0.008f, 0.022f}, {-2.5f, 0.6f, 0.5f}},
                    {0.14f, {-0.002f, -0.011f, 0.019f}, {-3.5f, -0.6f, -0.5f}},
                    {0.2f, {0, -0.01f, 0.02f}, {-3, 0, 0}}}}}));
        // Starts from the pressed pose that the loop begins and ends in; change both together.
        add(clip(r, kFireEnd, 0.35f, WrapMode::Once,
                 {{&M,
                   {{0, {0, -0.01f, 0.02f}, {-3, 0, 0}},
                    {0.15f, {0, 0.01f, -0.02f}, {4, 0, 0}},
                    {0.35f, {}, {}}}}}));
    } else if (gun.kind == Kind::Knife) {
        // A slash right to left, a backhand and a thrust.
        const float T = gun.fireSeconds;
        // Wind-up at 0.3 of the strike, far end at 0.5: with T = 0.6 that is 0.18 s and 0.3 s. The
        // thrust gets there sooner, at 0.45.
        add(clip(r, kStrikes[0], T, WrapMode::Once,
                 {{&M,
                   {{0, {}, {}},
                    {0.3f * T, {0.08f, 0.05f, -0.04f}, {-20, 40, 60}},
                    {0.5f * T, {-0.12f, -0.02f, 0.1f}, {10, -50, -30}},
                    {T, {}, {}}}}}));
        add(clip(r, kStrikes[1], T, WrapMode::Once,
                 {{&M,
                   {{0, {}, {}},
                    {0.3f * T, {-0.1f, 0.04f, -0.03f}, {-15, -45, -70}},
                    {0.5f * T, {0.1f, -0.03f, 0.1f}, {10, 50, 30}},
                    {T, {}, {}}}}}));
        add(clip(r, kStrikes[2], T, WrapMode::Once,
                 {{&M,
                   {{0, {}, {}},
                    {0.3f * T, {0, -0.02f, -0.1f}, {10, 0, 0}},
                    {0.45f * T, {-0.03f, 0.02f, 0.2f}, {-10, 0, 0}},
                    {T, {}, {}}}}}));
    } else {
        add(shot(kFire, M, &A));
    }

    // Bolt or pump after the shot.
    if (gun.cycleSeconds > 0) {
        const float c = gun.cycleSeconds;
        std::vector<Move> m;
        // The sniper's bolt turns by 80 degrees, slides back 7 cm, returns and turns down again,
        // at 0.2, 0.45, 0.7 and 0.85 of the cycle; the turn has to be done before the slide. For
        // other kinds it is a straight 9 cm stroke, back by 0.4 and home by 0.8.
        if (gun.kind == Kind::Sniper)
            m = {{&M,
                  {{0, {}, {}},
                   {0.2f * c, {0.01f, -0.01f, 0}, {0, 0, -12}},
                   {0.8f * c, {0.01f, -0.01f, 0}, {0, 0, -12}},
                   {c, {}, {}}}},
                 {&A,
                  {{0, {}, {}},
                   {0.2f * c, {}, {0, 0, 80}},
                   {0.45f * c, {0, 0, -0.07f}, {0, 0, 80}},
                   {0.7f * c, {}, {0, 0, 80}},
                   {0.85f * c, {}, {}},
                   {c, {}, {}}}}};
        else
            m = {{&M, {{0, {}, {}}, {0.3f * c, {0, 0, -0.01f}, {-4, 0, 0}}, {c, {}, {}}}},
                 {&A, {{0, {}, {}}, {0.4f * c, {0, 0, -0.09f}, {}}, {0.8f * c, {}, {}}, {c, {}, {}}}}};
        add(clip(r, kCycle, c, WrapMode::Once, std::move(m)));
    }

    // Magazine reloads: tilt, magazine out and back in.
    if (gun.reloadSeconds > 0) {
        // Keys are fractions of T, so one shape serves both the full and the short reload. The
        // model is tilted from 0.15 to 0.85, which brackets the magazine's trip.
        auto magReload = [&](const char* name, float T) {
            std::vector<Move> m = {{&M,
                                    {{0, {}, {}},
                                     {0.15f * T, {0.02f, -0.05f, 0}, {15, 0, -30}},
                                     {0.85f * T, {0.02f, -0.05f, 0}, {15, 0, -30}},
                                     {T, {}, {}}}}};
            // With T = 2 the magazine starts down at 0.5 s, is out from 0.8 to 1.1 s and seated at
            // 1.44 s. The second rest key, at 0.25, holds it in place until it has to move.
            if (G.present)
                m.push_back({&G,
                             {{0, {}, {}},
                              {0.25f * T, {}, {}},
                              {0.4f * T, {0, -0.25f, 0}, {}},
                              {0.55f * T, {0, -0.25f, 0}, {}},
                              {0.72f * T, {}, {}},
                              {T, {}, {}}}});
            // The cover is up by 0.2, before the magazine leaves at 0.25, and starts down at 0.8,
            // after the magazine is seated at 0.72.
            if (gun.kind == Kind::Lmg && A.present)
                m.push_back({&A,
                             {{0, {}, {}},
                              {0.2f * T, {0, 0.03f, -0.05f}, {-70, 0, 0}},
                              {0.8f * T, {0, 0.03f, -0.05f}, {-70, 0, 0}},
                              {T, {}, {}}}});
            // The left pistol alone drops away; the right one just follows the model's tilt.
            if (gun.kind == Kind::Pistols && S.present)
                m.push_back({&S,
                             {{0, {}, {}},
                              {0.3f * T, {0, -0.2f, 0}, {30, 0, 0}},
                              {0.7f * T, {0, -0.2f, 0}, {30, 0, 0}},
                              {T, {}, {}}}});
            if (gun.kind == Kind::Coil && A.present)
                m.push_back({&A,
                             {{0, {}, {}},
                              {0.3f * T, {0, 0, -0.06f}, {}},
                              {0.7f * T, {0, 0, -0.06f}, {}},
                              {T, {}, {}}}});
            return clip(r, name, T, WrapMode::Once, std::move(m));
        };
        add(magReload(kReload, gun.reloadSeconds));
        if (gun.kind == Kind::Lmg) add(magReload(kReloadShort, 0.7f * gun.reloadSeconds));
    }
    if (gun.kind == Kind::Lmg)
        add(clip(r, kChain, 0.5f, WrapMode::Loop,
                 {{&M, {{0, {}, {}}, {0.25f, {0, -0.006f, 0}, {0, 0, 2}}, {0.5f, {}, {}}}}}));

    // Shell by shell (shotgun) and chamber by chamber (revolver).
    if (gun.kind == Kind::Shotgun || drum) {
        const bool rev = drum;
        // The pose that the stages meet in: `kToReload` ends there, an insert starts and ends
        // there and `kReloadLast` starts there. Inserts can then follow one another, however many,
        // without a jump.
        const Vec3 open = rev ? Vec3(-0.03f, -0.02f, 0) : Vec3(0.02f, 0, 0);
        const Vec3 openTilt = rev ? Vec3(10, 0, 60) : Vec3(-10, 0, -40);
        add(clip(
            r, kToReload, 0.6f, WrapMode::Once,
            rev ? std::vector<Move>{{&M, {{0, {}, {}}, {0.6f, open, openTilt}}},
                                    {&A,
                                     {{0, {}, {}}, {0.3f, {-0.03f, 0, 0}, {}}, {0.6f, {-0.03f, 0, 0}, {}}}}}
                : std::vector<Move>{{&M, {{0, {}, {}}, {0.6f, open, openTilt}}}}));
        auto insert = [&](const char* name, float T) {
            std::vector<Move> m = {{&M,
                                    {{0, open, openTilt},
                                     {0.5f * T, open + Vec3(0, -0.01f, 0.005f), openTilt + Vec3(4, 0, 0)},
                                     {T, open, openTilt}}}};
            // Turns the cylinder on by 60 degrees, a sixth of a turn. The next clip starts from 0
            // again, which shows no jump as long as the six chambers look alike.
            if (rev) m.push_back({&A, {{0, {-0.03f, 0, 0}, {}}, {T, {-0.03f, 0, 0}, {0, 0, 60}}}});
            return clip(r, name, T, WrapMode::Once, std::move(m));
        };
        if (rev)
            for (int k = 1; k <= 6; ++k)
                add(insert(chamber(k), 0.45f));
        else
            add(insert(kReloadOnce, 0.5f));
        std::vector<Move> last = {{&M, {{0, open, openTilt}, {0.5f, {}, {}}}}};
        // The cylinder is home at 0.25 s, halfway through the model's return to rest.
        if (rev) last.push_back({&A, {{0, {-0.03f, 0, 0}, {}}, {0.25f, {}, {}}, {0.5f, {}, {}}}});
        add(clip(r, kReloadLast, 0.5f, WrapMode::Once, std::move(last)));
        if (!rev) {
            const float c = gun.cycleSeconds;
            // The same pump stroke as in `kCycle`, here with the model held still.
            add(clip(r, kReloadLastPump, c, WrapMode::Once,
                     {{&M, {{0, {}, {}}, {c, {}, {}}}},
                      {&A, {{0, {}, {}}, {0.4f * c, {0, 0, -0.09f}, {}}, {0.8f * c, {}, {}}, {c, {}, {}}}}}));
        }
    }
}

} // namespace game::gunclips
