/*
 * Fires two pistols in turn from one magazine count. fireleft picks the flash, sound source, clip
 * and case port, and fire flips it last so that the whole shot uses one side.
 */
#include "game/arsenal/akimboShooter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/camerarotate.h"
#include "game/arsenal/raycastfire.h"

namespace gh = gunhandling;

void akimboShooter::prepare() {
    // The shared bring-out stops only fireAudioSource, so the pistols' own sources are stopped
    // here.
    if (eng::AudioSource* s = fireAudioSource1.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource2.get()) s->stop();
    GenericShooter::prepare();
}

void akimboShooter::doRetract() {
    GenericShooter::doRetract();
    // Only the targets are reset; the views move there through easeViews.
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
}

// The pistol named by fireleft fires, then the other one's turn comes.
void akimboShooter::fire() {
    gh::kick(object());
    if (camerarotate* c = cameracontroller.get()) c->dorecoil(recoil);
    startRoutine(
        gh::flashthemuzzle(fireleft ? muzzle2 : muzzle1, fireleft ? particlesmuzzle2 : particlesmuzzle1));
    if (raycastfire* f = weaponfirer.get())
        for (int i = 0; i < projectilecount; ++i)
            f->firebullet();
    gh::playSound((fireleft ? fireAudioSource2 : fireAudioSource1).get(), fireSound, gh::shotPitch());
    gh::play(myanimation.get(), fireleft ? fireAnim2 : fireAnim1, fireAnimSpeed);
    --currentammo;
    startRoutine(gh::ejectshell(shellejectdelay, shell, fireleft ? shellPos2 : shellPos1, &object()));
    // Starting from false, the shots go to pistol 1, then 2, then 1 again.
    fireleft = !fireleft;
}
