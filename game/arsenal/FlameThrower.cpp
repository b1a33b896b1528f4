/*
 * Fires a continuous flame while the trigger is held and the fractional ammunition lasts. onFrame
 * lets the shared hand actions go first, then passes the trigger state to burn, which switches
 * particles, muzzle, sound and animation together. The bring-out and reload clips clear canfire
 * after that, so they hold back the flame from the next frame on.
 */
#include "game/arsenal/FlameThrower.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;
namespace math = eng::math;

// Put away mid-reload: the reload starts over at the next bring-out, and until then the player may climb.
void FlameThrower::onDisable() {
    // No onFrame runs while disabled, so the flame and its loop have to be put out here.
    burn(false);
    ShooterCore::onDisable();
}

// Eased in.
void FlameThrower::fidget() {
    if (eng::Animation* anim = myanimation.get(); anim && anim->hasClip(ambientAnim))
        anim->crossFade(ambientAnim, 1.f);
}

void FlameThrower::onFrame() {
    weaponselector* inv = inventory.get();
    eng::Animation* anim = myanimation.get();

    // The gate handles everything but the trigger.
    if (gh::gateOpen(anim, ambientAnim) && !isreloading && canfire) handActions();
    // The trigger, every frame.
    burn(gh::held(gh::kFire1) && currentammo > 0.f && canfire);
    // The inventory gets whole rounds, with halves going to the even side: 2.5 becomes 2 and 3.5
    // becomes 4.
    if (inv) inv->currentammo = math::roundToIntHalfEven(currentammo);

    easeViews();
    // The bring-out and the reload hold the pose and the trigger.
    const playercontroller* pc = playercontrol.get();
    if (anim && (anim->isPlaying(readyAnim) || anim->isPlaying(reloadAnim)))
        canfire = false;
    else
        holdPose(pc && pc->running);
    gh::turnPose(object(), wantedrotation);
}

// Runs every frame with either value, so starts are guarded by isPlaying to keep loops from
// restarting.
void FlameThrower::burn(bool on) {
    burning_ = on;
    if (eng::Object* p = fireparticles.get())
        for (auto* ps : p->getComponentsInChildren<eng::ParticleSystem>()) {
            ps->rateOverTime = on ? float(particleRate) : 0.f;
            if (on && !ps->isPlaying()) ps->play(false);
        }
    if (eng::Object* m = muzzle.get()) m->setActive(on);
    eng::AudioSource* src = fireAudioSource.get();
    eng::Animation* anim = myanimation.get();
    if (on) {
        currentammo -= kDrainPerSecond * eng::Time::deltaTime();
        if (src && !src->isPlaying()) gh::playSound(src, fireSound, 1.f, true);
        if (anim && anim->hasClip(fireLoopAnim) && !anim->isPlaying(fireLoopAnim))
            anim->crossFade(fireLoopAnim, 1.f);
    } else {
        if (src) src->stop();
        if (anim && anim->isPlaying(fireLoopAnim)) anim->stop(fireLoopAnim);
    }
}

void FlameThrower::startReload() {
    // Clears any pitch an earlier sound left on this source.
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    ShooterCore::startReload();
}
