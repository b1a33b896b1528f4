/*
 * Launches a spawned projectile for each shot and keeps the loaded rocket model in step with the
 * tube. Firing hides the model; the refill step of a reload and a plain bring-out show it again.
 * The shared setreload calls refilled, so the model returns at the moment the round count does.
 */
#include "game/arsenal/RocketLauncher.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/camerarotate.h"

namespace gh = gunhandling;

void RocketLauncher::ready() {
    if (eng::Object* r = Rocket.get()) r->setActive(true);
    GenericShooter::ready();
}

// The rocket leaves the tube before the flash; no rays, no case.
void RocketLauncher::fire() {
    gh::kick(object());
    if (camerarotate* c = cameracontroller.get()) c->dorecoil(recoil);
    // Without a launch point or a template name nothing is spawned, yet the shot still costs a
    // round.
    if (eng::Object* at = projectilepos.get(); at && !projectile.empty())
        eng::Templates::spawn(projectile, at->transform().position(), at->transform().rotation());
    startRoutine(gh::flashthemuzzle(muzzle, particlesmuzzle));
    gh::playSound(fireAudioSource.get(), fireSound, gh::shotPitch());
    gh::play(myanimation.get(), fireAnim, fireAnimSpeed);
    --currentammo;
    if (eng::Object* r = Rocket.get()) r->setActive(false);
}

// The new rocket goes into the tube 28 % into the clip.
void RocketLauncher::startReload() {
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    // With a 2 s clip the refill comes at 0.56 s and the reload ends 1.44 s later, together with
    // the clip.
    startRoutine(setreload(gh::length(myanimation.get(), reloadAnim), 0.28f, 0.72f), "setreload");
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), reloadAnim);
}

void RocketLauncher::refilled() {
    if (eng::Object* r = Rocket.get()) r->setActive(true);
}
