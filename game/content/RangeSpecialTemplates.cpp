/*
 * Registers the templates for the rocket, the slug, the barrel wreck and the two ambience sounds.
 * Registration only stores a function under a name; the function runs later on a fresh root object
 * and adds the parts. Rocket and slug share the trail helper and name the same explosion template,
 * which is registered in RangeTemplates.cpp. The wreck and the sounds carry a waitAndDestroy,
 * whose waitTime sets how long they stay.
 */
#include "game/content/RangeSpecialTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/arsenal/grenadierSlug.h"
#include "game/arsenal/playrandomsound.h"
#include "game/arsenal/rocket.h"
#include "game/arsenal/waitAndDestroy.h"
#include "game/content/RangeTemplates.h"
#include "game/content/WeaponModels.h"
#include "game/content/WeaponSounds.h"
#include "game/content/WeaponTuning.h"

namespace game::range {
namespace {

using eng::Object;
using eng::Vec3;
using eng::Vec4;
using weaponsounds::sounds;

// A grey trail left behind a flying projectile, in world space so it hangs in the air.
void trail(Object& root, float rate, float size) {
    // Child of the projectile, so the emitter travels with it while the puffs already emitted stay
    // behind. At the rocket's rate of 60 a second and lives of up to 1.2 s, at most about 72 are
    // alive at once.
    Object& o = root.scene().createObject("Trail", &root);
    o.transform().setLocalPosition(Vec3(0, 0, -0.25f));
    // The cone points along +Z, the direction of flight; the half turn makes it blow out
    // backwards.
    o.transform().setLocalEulerAngles(Vec3(0, 180, 0));
    auto& p = o.addComponent<eng::ParticleSystem>();
    p.rateOverTime = rate;
    p.startLifetime = {0.6f, 1.2f};
    p.startSpeed = {0.3f, 1.f};
    p.startSize = {0.5f * size, size};
    p.startColor = Vec4(0.75f, 0.74f, 0.72f, 0.7f);
    p.startColor2 = Vec4(1.f, 0.7f, 0.3f, 0.9f);
    p.coneAngle = 10.f;
    p.shapeRadius = 0.02f;
    p.simulationSpace = eng::ParticleSystem::Space::World;
    p.sizeOverLifetimeEnd = 3.f;
}

void registerRocket() {
    eng::Templates::add(kRocket, [](Object& root) {
        root.setLayer(kDebrisLayer); // the player's own rays pass it
        root.addComponent<eng::MeshRenderer>(weaponmodels::rocketMesh(), weaponmodels::lit());
        // The capsule is laid along Z to match the flight direction. Its tail is at -0.3, just
        // behind the point where the trail starts (-0.25).
        auto& c = root.addComponent<eng::CapsuleCollider>();
        c.setRadius(0.05f);
        c.setHeight(0.6f);
        c.setDirection(eng::CapsuleCollider::Axis::Z);
        auto& body = root.addComponent<eng::Rigidbody>();
        body.setMass(1.f);
        // Without gravity the rocket keeps its line, in contrast to the slug below, which leaves
        // gravity alone and so flies in an arc.
        body.setUseGravity(false);
        // At speed, a body this thin could be in front of a plate in one physics step and behind
        // it in the next; continuous detection catches the hit between steps.
        body.setContinuousCollision(true);
        body.setVelocity(Vec3(0)); // the thrust does the rest
        trail(root, 60.f, 0.15f);
        auto& src = root.addComponent<eng::AudioSource>();
        src.setSpatialBlend(1.f);
        // The roar loops on the projectile's own source, so it follows the flight and ends when
        // the object goes.
        src.setClip(sounds().flameRoar);
        src.setLoop(true);
        src.setVolume(0.5f);
        src.setPlayOnAwake(true);
        auto& r = root.addComponent<rocket>();
        r.explosion = kExplosion;
        r.speed = weapons::kRocketThrust;
    });
}

void registerSlug() {
    eng::Templates::add(kSlug, [](Object& root) {
        root.setLayer(kDebrisLayer);
        root.addComponent<eng::MeshRenderer>(weaponmodels::slugMesh(), weaponmodels::lit());
        root.addComponent<eng::SphereCollider>().setRadius(0.03f);
        auto& body = root.addComponent<eng::Rigidbody>();
        body.setMass(1.f);
        // A 3 cm sphere is even easier to carry through a thin target in one step than the rocket.
        body.setContinuousCollision(true);
        trail(root, 30.f, 0.12f);
        root.addComponent<grenadierSlug>().explosion = kExplosion;
    });
}

void registerWreck() {
    eng::Templates::add(kBarrelWreck, [](Object& root) {
        Object& w = root.scene().createObject("Wreck", &root);
        // The mesh hangs below the root: for a root at a standing barrel's centre, 0.45 m up, it
        // comes to 0.17 m above the ground.
        w.transform().setLocalPosition(Vec3(0, -0.28f, 0));
        w.setTag("metal");
        w.addComponent<eng::MeshRenderer>(weaponmodels::wreckMesh(), weaponmodels::lit());
        Object& flames = root.scene().createObject("Flames", &root);
        flames.transform().setLocalEulerAngles(Vec3(-90, 0, 0)); // the cone points up
        auto& fire = flames.addComponent<eng::ParticleSystem>();
        // The fire has no end of its own, so it burns for as long as the wreck exists.
        fire.looping = true;
        fire.duration = 1.f;
        fire.rateOverTime = 25.f;
        fire.startLifetime = {0.4f, 0.8f};
        fire.startSpeed = {0.5f, 1.2f};
        fire.startSize = {0.15f, 0.35f};
        fire.startColor = Vec4(1.f, 0.6f, 0.15f, 0.9f);
        fire.startColor2 = Vec4(0.3f, 0.28f, 0.26f, 0.6f);
        fire.coneAngle = 15.f;
        fire.shapeRadius = 0.2f;
        fire.simulationSpace = eng::ParticleSystem::Space::World;
        // With 25 particles a second living up to 0.8 s, a wreck keeps about 20 alive, so this
        // time also bounds the cost of a whole row of burning barrels.
        root.addComponent<waitAndDestroy>().waitTime = 20.f;
    });
}

void registerSound(const char* name, const std::vector<weaponsounds::Clip>& clips, float minDistance) {
    // The clip list is captured by reference, so it must live as long as the template does; pass a
    // list that stays in place, never a temporary. The distance is captured by value.
    eng::Templates::add(name, [&clips, minDistance](Object& root) {
        auto& src = root.addComponent<eng::AudioSource>();
        src.setSpatialBlend(1.f);
        src.setMinDistance(minDistance);
        // No clip is set on the source here, so there is nothing to play on awake; playrandomsound
        // gets the list to choose from.
        src.setPlayOnAwake(false);
        root.addComponent<playrandomsound>().Sounds = clips;
        // Has to be longer than the longest clip in the list, or the sound is cut off.
        root.addComponent<waitAndDestroy>().waitTime = 6.f;
    });
}

} // namespace

void registerSpecialTemplates() {
    registerRocket();
    registerSlug();
    registerWreck();
    // The larger minimum distance for the birds keeps them at full volume further from the emitter
    // than the wind.
    registerSound(kWindGust, sounds().wind, 4.f);
    registerSound(kBirdCall, sounds().birds, 6.f);
}

} // namespace game::range
