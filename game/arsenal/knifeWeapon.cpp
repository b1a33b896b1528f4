/*
 * Runs the knife as a frame-driven weapon: input picks a strike, a grenade throw or an idle
 * fidget, and the pose follows whether the player is running. Messages bring it out and put it
 * away. A strike starts its clip at once and leaves the sound and the melee ray to a coroutine, so
 * the hit lands during the swing. The ray itself is cast by the raycastfire component found on the
 * rayfirer object, and the grenade stock and its cooldown live in the inventory.
 */
#include "game/arsenal/knifeWeapon.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/KitMessages.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;
using eng::Vec3;

// No "pickAmmo": the knife carries no ammunition.
const eng::MethodTable& knifeWeapon::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &knifeWeapon::onstart);
        m.add(kit::kDoRetract, &knifeWeapon::doRetract);
        return m;
    }();
    return t;
}

void knifeWeapon::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
}

void knifeWeapon::onStart() {
    if (eng::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Runs at start and again on each bring-out message, so it first silences both audio sources and
// stops the clip left from before.
void knifeWeapon::onstart() {
    if (eng::AudioSource* s = myAudioSource.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource.get()) s->stop();
    // Tries the lookup again if creation found no ray firer.
    if (!weaponfirer)
        if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    // These settings are read by the bullet path of the ray firer; the melee ray that the knife
    // casts uses constants of its own.
    if (raycastfire* f = weaponfirer.get()) {
        f->inaccuracy = inaccuracy;
        f->damage = damage;
        f->range = range;
        f->force = force;
    }
    if (eng::Animation* a = myanimation.get()) a->stop();
    // Differs: a stock of -1 blanks the ammunition text; the crosshair is left alone.
    if (!inventory)
        if (eng::Object* p = player.get()) {
            inventory = p->getComponent<weaponselector>();
            if (weaponselector* inv = inventory.get()) inv->InitCurrentWeaponAmmo(-1);
        }
    gh::playSound(myAudioSource.get(), readySound);
    gh::play(myanimation.get(), readyAnim);
}

void knifeWeapon::doRetract() { gh::play(myanimation.get(), hideAnim); }

void knifeWeapon::onFrame() {
    weaponselector* inv = inventory.get();
    playercontroller* pc = playercontrol.get();
    eng::Animation* anim = myanimation.get();

    // The order of the branches is the priority: strike, then throw, then fidget, with one of them
    // at most in a frame.
    if (gh::gateOpen(anim, ambientAnim)) {
        if (gh::held(gh::kFire1)) {
            fire();
        } else if (eng::Input::getButton(gh::kThrowGrenade) && inv && inv->grenade > 0) {
            const float level = eng::Time::timeSinceLevelLoad();
            // The cooldown is kept in the inventory, not in the knife. After a throw at 12.0 s the
            // next one has to wait until the level time is past 13.0 s.
            if (level > inv->lastGrenade + 1.f) {
                inv->lastGrenade = level;
                ThrowGrenade();
            }
        } else if (eng::Time::time() > nextambient && !(anim && anim->isPlaying(ambientAnim))) {
            nextambient = eng::Time::time() + eng::Random::range(4.f, 12.f);
            gh::play(anim, ambientAnim);
        }
    }
    // Differs: only the main camera's view eases back; running does not block a strike.
    gh::easeFov(eng::Camera::main(), normalFOV);
    if (pc && pc->running) {
        gh::movePose(object(), runposition);
        wantedrotation = Vec3(runXrotation, runYrotation, 0);
    } else {
        gh::movePose(object(), normalposition);
        wantedrotation = Vec3(0);
    }
    gh::turnPose(object(), wantedrotation);
}

void knifeWeapon::fire() {
    eng::Animation* anim = myanimation.get();
    // Without clips or an animation component the swing isn't shown, but the delayed hit below
    // still happens.
    if (!fireAnims.empty() && anim) {
        // The upper bound is excluded, so three clips give an index of 0, 1 or 2.
        const std::string& strike = fireAnims[size_t(eng::Random::range(0, int(fireAnims.size())))];
        anim->setDefaultClip(strike);
        gh::play(anim, strike);
    }
    startRoutine(firedelayed(kHitDelay), "firedelayed");
}

eng::Routine knifeWeapon::firedelayed(float wait) {
    co_await eng::waitGameSeconds(wait);
    gh::playSound(fireAudioSource.get(), fireSound, gh::shotPitch());
    if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

void knifeWeapon::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    // Checked here as well as in the frame update, since this method is public and the stock must
    // not go below zero.
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    --inv->grenade;
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(-0.12f, 0.14f, 0.6f), throwforce));
}
