/*
 * Works a bolt after shots and at the end of a reload that began empty. fire hands the bolt's clip
 * and sound to fireAndWork, and startReload starts a coroutine that refills halfway through the
 * reload clip. Aiming stays barred until the last clip is done.
 */
#include "game/arsenal/SniperShooter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;

void SniperShooter::fire() { fireAndWork(boltAnim, boltSound); }

void SniperShooter::startReload() {
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    startRoutine(setreload(), "setreload");
}

// The magazine hides only when it was empty, and an empty reload ends with the bolt.
eng::Routine SniperShooter::setreload() {
    lockForReload(true);
    // Taken before the refill changes currentammo, since the magazine hide and the closing bolt
    // both depend on it.
    const bool wasEmpty = currentammo <= 0;
    isreloading = true;
    canaim = false;
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), reloadAnim);
    const float L = gh::length(myanimation.get(), reloadAnim);
    if (wasEmpty) startRoutine(gh::deactivateShell(clipShell, 0.5f * L));
    co_await eng::waitGameSeconds(0.5f * L);
    gh::refill(currentammo, clipSize, ammo);
    if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(ammo);
    co_await eng::waitGameSeconds(0.5f * L);
    // With a 3 s reload clip and a 1 s bolt clip, an empty reload takes 4 s.
    if (wasEmpty) {
        ejectCase();
        gh::playSound(myAudioSource.get(), boltSound);
        gh::play(myanimation.get(), boltAnim);
        co_await eng::waitGameSeconds(gh::length(myanimation.get(), boltAnim));
    }
    isreloading = false;
    canaim = true;
    lockForReload(false);
}
