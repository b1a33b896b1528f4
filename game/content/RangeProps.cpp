/*
 * Puts two kinds of prop into the range scene: a row of barrels that have hitpoints and can
 * explode, and emitters that space wind and bird sounds around the lanes. A barrel holds its wreck
 * and its explosion only as template names, so both templates must be registered before the first
 * barrel breaks.
 */
#include "game/content/RangeProps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/arsenal/ImpactAudio.h"
#include "game/arsenal/explosive.h"
#include "game/bot/RangeTally.h"
#include "game/content/RangeAmbience.h"
#include "game/content/RangeSpecialTemplates.h"
#include "game/content/RangeTemplates.h"
#include "game/content/WeaponModels.h"
#include "game/content/WeaponSounds.h"

namespace game::range {

using eng::Object;
using eng::Vec3;

// The object's origin is the barrel's centre: y is 0.45, half of the 0.9 height, so the body
// starts resting on the ground instead of sunk into it.
Object& barrelAt(eng::Scene& s, float x, float z) {
    Object& o = s.createObject("Barrel");
    o.transform().setPosition(Vec3(x, 0.45f, z));
    o.setTag("metal");
    o.addComponent<eng::MeshRenderer>(weaponmodels::barrelMesh(), weaponmodels::lit());
    auto& c = o.addComponent<eng::CapsuleCollider>();
    c.setRadius(0.3f);
    c.setHeight(0.9f);
    o.addComponent<eng::Rigidbody>().setMass(20.f);
    auto& src = o.addComponent<eng::AudioSource>();
    src.setSpatialBlend(1.f);
    src.setPlayOnAwake(false);
    auto& knock = o.addComponent<ImpactAudio>();
    knock.impactSounds = weaponsounds::sounds().crateKnocks;
    knock.impactscale = 2.f;
    auto& x_ = o.addComponent<explosive>();
    x_.hitpoints = kBarrelHitpoints;
    x_.spawnobject = kBarrelWreck;
    x_.explosion = kExplosion;
    x_.radius = 4.f;
    x_.power = 1500.f;
    o.addComponent<RangeTally>();
    return o;
}

void buildBarrels(eng::Scene& s) {
    // The first barrel stands at x = -9.2 and the eighth at -9.2 + 7 * 0.75 = -3.95; odd ones are
    // set back 0.2 m.
    for (int k = 0; k < kBarrelRow; ++k)
        barrelAt(s, kBarrelRowX + kBarrelGap * float(k), kBarrelRowZ + 0.2f * float(k % 2));
}

void buildAmbience(eng::Scene& s) {
    struct Spot {
        const char* name;
        const char* effect;
        Vec3 at;
        float minGap, maxGap;
    };
    // TowerWind repeats the tower's x and z from RangeScene.cpp, 1 m above the 4 m platform, so
    // the two must be moved together.
    const Spot spots[] = {{"TowerWind", kWindGust, {-14.f, 5.f, 8.f}, 5.f, 11.f},
                          {"BirdsLeft", kBirdCall, {-16.f, 7.f, 90.f}, 4.f, 12.f},
                          {"BirdsRight", kBirdCall, {16.f, 6.f, 60.f}, 6.f, 14.f}};
    for (const Spot& sp : spots) {
        Object& o = s.createObject(sp.name);
        o.transform().setPosition(sp.at);
        auto& a = o.addComponent<RangeAmbience>();
        a.effect = sp.effect;
        a.minGap = sp.minGap;
        a.maxGap = sp.maxGap;
    }
}

} // namespace game::range
