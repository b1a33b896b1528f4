/*
 * Works a pump after shots and reloads one shell at a time. fire hands the pump's clip and sound
 * to fireAndWork, while startReload starts a coroutine with an opening clip, a loop that loads one
 * round per turn, and a closing clip. Each turn moves a round and reports the stock, so the counts
 * stay right wherever the loop ends.
 */
#include "game/arsenal/ShotgunShooter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;

void ShotgunShooter::fire() { fireAndWork(pumpAnim, pumpSound); }

void ShotgunShooter::startReload() {
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    startRoutine(setreload(), "setreload");
}

// Shell by shell, each counted, so no round is discarded.
eng::Routine ShotgunShooter::setreload() {
    eng::Animation* anim = myanimation.get();
    // Read before the loop fills the magazine; afterwards the count could not tell whether the
    // closing pump is due.
    const bool wasEmpty = currentammo <= 0;
    canfire = false;
    isreloading = true;
    canaim = false;
    lockForReload(true);
    gh::play(anim, toreloadAnim);
    co_await eng::waitGameSeconds(gh::length(anim, toreloadAnim));
    // With 5 of 8 loaded and 2 in stock, the loop turns twice and ends at 7.
    while (currentammo != clipSize && ammo > 0) {
        gh::play(anim, reloadonceAnim);
        gh::playSound(myAudioSource.get(), reloadonceSound, gh::shotPitch());
        const float once = gh::length(anim, reloadonceAnim);
        co_await eng::waitGameSeconds(0.7f * once);
        --ammo;
        ++currentammo;
        if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(ammo);
        co_await eng::waitGameSeconds(0.3f * once);
        if (anim) anim->stop();
    }
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    gh::play(anim, reloadlastAnim);
    co_await eng::waitGameSeconds(gh::length(anim, reloadlastAnim));
    if (wasEmpty) {
        ejectCase();
        gh::play(anim, reloadlastpumpAnim);
        gh::playSound(myAudioSource.get(), pumpSound);
        co_await eng::waitGameSeconds(gh::length(anim, reloadlastpumpAnim));
    }
    lockForReload(false);
    isreloading = false;
    canaim = true;
    canfire = true;
}
