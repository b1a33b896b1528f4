/*
 * Runs the rifle from two callbacks: the physics step probes the screen centre and records the
 * animal found there, while the frame update advances the firing state machine, sets the look
 * sensitivity and eases the field of view. Shoot moves the state on to cool-down or reload, and
 * runCycle brings it back to ready. The probe's result and the number of animals left decide
 * between an ordinary bullet and the slow-motion one. The probed animal and the flag that holds
 * slow motion are static, so all rifles share them.
 */
#include "game/rifle/Gun.h"
#include "game/utilities/FrameShare.h"

#include "game/level/RunReport.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/TutorialHandler.h"
#include "game/rifle/FPSController.h"
#include "game/wildlife/DeerMovement.h"

#include <algorithm>

using eng::PlayMode;
using eng::Vec2;
using eng::Vec3;
namespace math = eng::math;

namespace {
// Looks on the root of the hit object's hierarchy, so a hit on a child part still finds the
// animal's mover; the result is null when the root has none.
DeerMovement* animalMover(eng::Object& o) {
    return o.transform().root().object().getComponent<DeerMovement>();
}
} // namespace

void Gun::onCreate() {
    // Two of these flags are static, so a newly created rifle also clears slow motion left over
    // from an earlier one.
    isSlowMo = false;
    isSlowMoTrue = false;
    EndSlowMobullet = false;
    finishSlowMo = false;
}

void Gun::onStart() {
    if (!Crosshair) {
        if (GUIManager* gui = GUIManager::Instance)
            Crosshair = gui->Crosshair;
        else
            eng::Log::warningf("Gun '{}': no outcome screen to take the crosshair from", object().name());
    }
    if (eng::Object* scope = Scopecanvas.get()) scope->setActive(false);
    if (auto* anim = getComponent<eng::Animation>()) anim->setAnimateOffscreen(true);
    FPSmotor = transform().root().object().getComponentInChildren<FPSController>();
    Zooming = false;
    audiosource = getComponent<eng::AudioSource>();
    // This is the view that unzoomed easing returns to. GunHanddle::onStart writes it too, from
    // the camera it hands over.
    if (eng::Camera* cam = NormalCamera.get()) fovTemp = cam->fieldOfView();
    // AmmoIn counts the chamber, which holds one cartridge, so a larger starting value is cut to
    // 1.
    if (AmmoIn >= 2) AmmoIn = 1;
    if (eng::Object* b = ZoomButton.get()) b->setActive(false);
}

// Logs once per rifle, because the probe and the zoom easing ask again on every step or frame. The
// message therefore names only the first thing skipped.
bool Gun::requireCamera(const char* what) {
    if (NormalCamera) return true;
    if (!warnedCamera_) eng::Log::errorf("Gun '{}' has no NormalCamera: {} skipped", object().name(), what);
    warnedCamera_ = true;
    return false;
}

// ---- Crosshair probe ----

void Gun::onPhysicsStep() {
    if (!requireCamera("the crosshair probe is")) return;
    const eng::Ray ray = NormalCamera->viewportPointToRay(Vec2(0.5f, 0.5f));
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(ray.origin, ray.direction, hit, 100.f, Ignore)) {
        // During the slow-motion shot the target is kept even when the probe loses it.
        if (!isSlowMoTrue) Animal = nullptr;
        return;
    }
    eng::Object* hitObject = hit.object();
    if (hitObject && animalMover(*hitObject)) {
        Animal = hitObject;
        cambool = true;
        TutorialHandler::deerInfront = true;
        // A later probe that hits nothing leaves the tutorial flag alone, so this call clears it
        // after a delay. While the ray stays on the animal, each physics step sets the flag again.
        schedule(Calls::HeatShotOff, 1.f);
    } else {
        if (!isSlowMoTrue) Animal = nullptr;
        TutorialHandler::deerInfront = false;
        cambool = false;
    }
}

// ---- Shooting ----

void Gun::Shoot() {
    if (!Active) return;
    const float now = eng::Time::time();
    // Strictly more than FireRate must have passed: with 0.2, a shot at 10.0 blocks the next one
    // up to and including 10.2. This is game time, so the wait stretches in slow motion.
    if (!(now > timefire + FireRate)) return;
    if (gunState != kReady) return;

    if (AmmoIn >= 1) {
        ++RunReport::shots;
        if (FPSController* look = FPSmotor.get()) look->Stun(KickPower);
        if (SoundGunFire && audiosource) {
            if (GameManager::deers == 1 && Animal && !ShootGun && FinalGunFireSoundDelay > 0.f)
                startRoutine(delayedFireSound(), "delayedFireSound");
            else
                audiosource->playOneShot(SoundGunFire);
        }
        // The checks are repeated for each bullet because fireFinalShot changes the flags they
        // read. Once it has set finishSlowMo, the remaining passes fire no ordinary bullets.
        for (int i = 0; i < BulletNum; ++i) {
            if (ordinaryBulletAllowed()) fireOrdinaryBullet();
            fireMuzzleFlash();
            if (finalShotAllowed()) fireFinalShot();
        }
        boltout = false;
        if (auto* anim = getComponent<eng::Animation>()) {
            anim->stop();
            anim->play(ShootPose, PlayMode::StopAll);
        }
        timefire = now;
        cooldowntime = now;
        // A semi-automatic rifle refills its chamber from the magazine at once and stays ready,
        // paced by FireRate alone: Clip goes from 30 to 29 while AmmoIn stays 1.
        if (SemiAuto) {
            ejectShell();
            if (Clip <= 0) {
                gunState = kReloadStart;
            } else {
                AmmoIn = 1;
                --Clip;
            }
        } else {
            // The chamber is left empty, which makes runCycle work the bolt once the cool-down has
            // passed.
            gunState = kCooldown;
            --AmmoIn;
        }
    }
    // This overrides the cool-down set above, so firing the chambered round with Clip at 0 goes
    // straight to the reload. It is also reached with an empty chamber, where pulling the trigger
    // fires nothing but can still start a reload.
    if (Clip <= 0) gunState = kReloadStart;
}

// On the last animal an ordinary bullet is held back while cambool is set, leaving the shot to
// fireFinalShot; with cambool clear it still flies. ShootGun lifts that restriction, but not the
// block by finishSlowMo.
bool Gun::ordinaryBulletAllowed() const {
    if (finishSlowMo || Bullets.empty()) return false;
    return ShootGun || (!isSlowMo && (GameManager::deers > 1 || !cambool));
}

bool Gun::finalShotAllowed() const { return GameManager::deers == 1 && Animal && !ShootGun; }

Vec3 Gun::bulletOrigin() const {
    // The screen centre at depth 0: the camera's own position.
    const int w = eng::Screen::width() / 2, h = eng::Screen::height() / 2;
    return NormalCamera->screenToWorldPoint(Vec3(float(w), float(h), 0.f));
}

void Gun::fireOrdinaryBullet() {
    if (!requireCamera("bullets are")) return;
    eng::Camera& cam = *NormalCamera;
    eng::Object* bullet = eng::Templates::spawn(Bullets, bulletOrigin(), cam.transform().rotation());
    if (!bullet) return;
    // A Spread of 5 gives whole deviations from -5 to 4, which the factor 0.001 turns into -0.005
    // to 0.004 on each axis. A negative value would reverse the bounds of the random range, so it
    // counts as 0.
    int spread = Spread;
    if (spread < 0) {
        if (!warnedSpread_)
            eng::Log::warningf("Gun '{}': Spread {} is negative; using 0", object().name(), Spread);
        warnedSpread_ = true;
        spread = 0;
    }
    // Upper bound excluded, so the deviations lean slightly negative.
    const int x = eng::Random::range(-spread, spread);
    const int y = eng::Random::range(-spread, spread);
    const int z = eng::Random::range(-spread, spread);
    // Added in world axes, not the camera's.
    const Vec3 dir =
        cam.transform().forward() + 0.001f * Vec3(Offset.x + float(x), Offset.y + float(y), float(z));
    bullet->transform().setForward(dir);
    scene().destroy(*bullet, LifeTimeBullet);
}

void Gun::fireMuzzleFlash() {
    eng::Object* point = MuzzlePoint.get();
    if (MuzzleFX.empty() || !point) return;
    eng::Transform& t = point->transform();
    if (eng::Object* flash = eng::Templates::spawn(MuzzleFX, t.position(), t.rotation(), point))
        scene().destroy(*flash, 3.f);
}

// Hides the gameplay display, disables the animal's mover, spawns the slow bullet and stops game
// time. The zero time scale is brief: isSlowMoTrue makes the next onFrame raise it to 0.02.
void Gun::fireFinalShot() {
    if (eng::Object* vfx = MuzzleVfx.get()) vfx->setActive(true);
    if (eng::Object* action = actioncamera.get()) action->setActive(false);
    if (cambool) {
        if (eng::CanvasGroup* gui = gameplayGUI.get()) gui->setAlpha(0.f);
        isSlowMo = true;
        isSlowMoTrue = true;
        finishSlowMo = true;
        // A new final shot starts its own cinematic: a flag left set by an earlier one that missed (its
        // camera stopped without an impact to clear it) would keep the rifle from holding 0.02 and leave time
        // at 0.
        EndSlowMobullet = false;
        cambool = false;
    }
    // isSlowMo is set just above and cleared again below, so a second pass of Shoot's bullet loop
    // stops here and can't spawn another slow bullet.
    if (!isSlowMo) return;
    Zooming = false;
    if (eng::Object* animal = Animal.get())
        if (DeerMovement* mover = animalMover(*animal)) mover->setEnabled(false);
    if (requireCamera("the slow-motion bullet is")) {
        // An assigned spawn point takes precedence over the camera's position.
        const Vec3 at = BulletSpawnPoint ? BulletSpawnPoint->transform().position() : bulletOrigin();
        if (eng::Object* slow = eng::Templates::spawn(bulletslow, at, NormalCamera->transform().rotation()))
            scene().destroy(*slow, LifeTimeBullet);
    }
    eng::Time::setTimeScale(0.f);
    isSlowMo = false;
    Zooming = false;
    schedule(Calls::stopSlowMotion, 0.25f);
}

eng::Routine Gun::delayedFireSound() {
    // The wait is in real seconds because the final shot stops game time and then lets it run at a
    // fiftieth of its speed.
    co_await eng::waitRealSeconds(FinalGunFireSoundDelay);
    playOnce(SoundGunFire);
}

void Gun::playOnce(const std::shared_ptr<eng::AudioClip>& clip) {
    if (clip)
        if (eng::AudioSource* src = audiosource.get()) src->playOneShot(clip);
}

void Gun::ejectShell() {
    eng::Object* spawn = ShellSpawn.get();
    if (Shell.empty() || !spawn) return;
    eng::Transform& t = spawn->transform();
    eng::Object* shell = eng::Templates::spawn(Shell, t.position(), t.rotation());
    if (!shell) return;
    // The shell is pushed along the spawn point's right axis with a random twist; a template
    // without a rigid body gets neither.
    if (auto* body = shell->getComponent<eng::Rigidbody>()) {
        body->addForce(t.right() * 2.f);
        body->addTorque(math::toEuler(eng::Random::rotationUniform()) * 10.f);
    }
    scene().destroy(*shell, 5.f);
}

// ---- Commands ----

void Gun::SetActive(bool active) {
    Active = active;
    object().setActive(active);
    Zooming = false;
    IndexZoom = 0;
    // The view is reset at once rather than eased, because onFrame returns before its easing while
    // Active is false and would leave the camera narrowed.
    if (eng::Camera* cam = NormalCamera.get()) cam->setFieldOfView(fovTemp);
}

void Gun::Reload() {
    // Only the counts and the state change here; runCycle starts the clip. Rounds left in the
    // magazine are lost, not returned to AmmoPack.
    if (gunState != kReady) return;
    AmmoIn = 0;
    Clip = 0;
    gunState = kReloadStart;
}

void Gun::Zoom() {
    // IndexZoom is kept, so zooming in again returns to the step last selected.
    Zooming = !Zooming;
    if (eng::UIImage* cross = Crosshair.get()) cross->setEnabled(!Zooming);
    if (eng::Object* scope = Scopecanvas.get()) scope->setActive(Zooming);
}

void Gun::Zoom1() { Zooming = false; }

void Gun::ZoomToggle() {
    Zooming = true;
    // With three steps, presses from an unzoomed step 0 give step 1, step 2, then unzoomed at step
    // 0. The cast to int makes an empty list compare against -1 instead of wrapping to a huge
    // unsigned number, so with fewer than two steps the zoom stays off.
    if (IndexZoom < int(ZoomFOVLists.size()) - 1) {
        ++IndexZoom;
    } else {
        Zooming = false;
        IndexZoom = 0;
    }
}

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    // Zooming isn't touched, so a change of step shows only while zoomed. The index stops at
    // either end instead of wrapping as in ZoomToggle.
    if (plus >= 1) {
        if (IndexZoom < int(ZoomFOVLists.size()) - 1) ++IndexZoom;
    } else if (IndexZoom > 0) {
        --IndexZoom;
    }
}

void Gun::OffsetAdjust(const Vec2& adj) {
    // Adjustments accumulate, so a single NaN or infinity would stay in Offset and spoil the
    // direction of later bullets.
    if (std::isfinite(adj.x) && std::isfinite(adj.y)) Offset += adj;
}

void Gun::stopSlowMotion() {
    // The time scale isn't restored here; clearing isSlowMoTrue only stops onFrame from setting it
    // to 0.02 again.
    isSlowMoTrue = false;
    finishSlowMo = false;
    Zooming = false;
}

void Gun::HeatShotOff() { TutorialHandler::deerInfront = false; }

// ---- Frame cycle ----

// The scope eases a tenth of the way per 60th of a real second, at any frame rate and in slow motion.
static float zoomEase() { return game::frameShare(0.1f, eng::Time::unscaledDeltaTime()); }

void Gun::onFrame() {
    // The scale is set again each frame while slow motion is held, which also lifts the zero left
    // by fireFinalShot. A scale above 1 ends the hold instead.
    if (isSlowMoTrue && !EndSlowMobullet) {
        if (eng::Time::timeScale() > 1.f) {
            eng::Time::setTimeScale(1.f);
            isSlowMoTrue = false;
        } else {
            eng::Time::setTimeScale(0.02f);
        }
        // The physics step shrinks with the time scale: at 0.02 it is 0.0004 game seconds, which
        // keeps about 50 steps per real second.
        eng::Time::setFixedDeltaTime(eng::Time::timeScale() * 0.02f);
    }

    eng::Camera* cam = NormalCamera.get();
    if (HideGunWhileZooming && FPSmotor && cam && cam->enabled()) FPSmotor->HideGun(!Zooming);

    eng::Animation* anim = getComponent<eng::Animation>();
    if (!anim || !Active) return;

    runCycle(*anim);

    if (FPSController* look = FPSmotor.get()) {
        // MouseSensitiveZoom is computed further down, so a new zoom step affects the look one
        // frame later.
        const float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
        look->sensitivityXMult = mult;
        look->sensitivityYMult = mult;
        look->Noise = Zooming;
    }

    // Past this check cam can't be null, as it was read from the same NormalCamera.
    if (!requireCamera("zoom easing is")) return;
    eng::LensDistortion* lens = cam->getComponent<eng::LensDistortion>();
    if (Zooming) {
        if (lens) lens->setEnabled(true);
        if (IndexZoom >= 0 && IndexZoom < int(ZoomFOVLists.size())) {
            const float step = ZoomFOVLists[size_t(IndexZoom)];
            // The look scales with the step's share of the unzoomed view.
            const float wide = fovTemp > 1.f ? fovTemp : 60.f;
            // With a view of 60, a step of 15 and both multipliers at 1, the result is 0.25. The
            // fallback to 60 avoids dividing by a baseline near zero.
            MouseSensitiveZoom = MouseSensitive * ZoomSensitive * step / wide;
            // Each 60th of a second closes a tenth of the remaining gap: from 60 towards 15, the
            // first gives 55.5.
            cam->setFieldOfView(cam->fieldOfView() + (step - cam->fieldOfView()) * zoomEase());
        }
    } else {
        if (lens) lens->setEnabled(false);
        cam->setFieldOfView(cam->fieldOfView() + (fovTemp - cam->fieldOfView()) * zoomEase());
    }

    // The pitch follows slow motion only down to one half, so at a time scale of 0.02 sounds play
    // at 0.5 instead of almost standing still.
    if (eng::AudioSource* src = audiosource.get()) src->setPitch(std::max(eng::Time::timeScale(), 0.5f));
}

// Makes at most one transition per call. After a bolt-action shot the path is cool-down, ready
// with an empty chamber, bolt, then ready with a round chambered; an empty magazine leads to the
// reload states instead.
void Gun::runCycle(eng::Animation& anim) {
    switch (gunState) {
    case kReady:
        if (AmmoIn > 0) break;
        if (Clip <= 0) {
            gunState = kReloadStart;
            break;
        }
        anim.setDefaultClip(BoltPose);
        anim.crossFade(BoltPose, 0.5f, PlayMode::StopAll);
        gunState = kBolt;
        if (FPSmotor && Zooming) {
            FPSmotor->CameraForceRotation(Vec3(0, 0, 20));
            FPSmotor->Stun(0.2f);
        }
        playOnce(SoundBoltStart);
        // The round leaves the magazine as the bolt starts but reaches the chamber only when kBolt
        // ends; Shoot refuses in between because the state isn't ready.
        --Clip;
        break;

    case kBolt: {
        float t = 0.f;
        if (anim.hasClip(BoltPose)) {
            anim.play();
            t = anim.state(BoltPose)->normalizedTime();
        } else {
            // Without the clip the bolt would never finish; work it at once so the rifle isn't stuck.
            if (!warnedBolt_)
                eng::Log::errorf("Gun '{}' has no '{}' clip; the bolt is worked at once", object().name(),
                                 BoltPose);
            warnedBolt_ = true;
            t = 1.f;
        }
        // The time condition stays true for the rest of the clip, so boltout limits it to one
        // shell until Shoot clears the flag. When the clip is missing, t is 1 and the shell leaves
        // in the same call that finishes the bolt.
        if (t > BoltTime && !Shell.empty() && ShellSpawn && !boltout) {
            ejectShell();
            boltout = true;
            if (FPSmotor && Zooming) {
                FPSmotor->CameraForceRotation(Vec3(0, 0, -5));
                FPSmotor->Stun(0.1f);
            }
        }
        if (t > 0.9f) {
            gunState = kReady;
            AmmoIn = 1;
            anim.crossFade(IdlePose, 0.3f, PlayMode::StopSameLayer);
            playOnce(SoundBoltEnd);
        }
        break;
    }

    case kReloadStart:
        // With chamber and magazine both empty, kReady sends the rifle back here on its next call,
        // so rounds added to AmmoPack later are picked up without a new command.
        if (!anim.hasClip(ReloadPose) || (AmmoPack <= 0 && !InfinityAmmo)) {
            gunState = kReady;
            break;
        }
        anim.setDefaultClip(ReloadPose);
        anim.crossFade(ReloadPose, 0.5f, PlayMode::StopAll);
        gunState = kReloading;
        Zooming = false;
        playOnce(SoundReloadStart);
        break;

    case kReloading: {
        if (!anim.hasClip(ReloadPose)) {
            gunState = kReady;
            break;
        }
        if (anim.defaultClip() != ReloadPose) {
            anim.setDefaultClip(ReloadPose);
            anim.crossFade(ReloadPose, 0.5f, PlayMode::StopAll);
        }
        const float t = anim.state(ReloadPose)->normalizedTime();
        gunState = kReady;
        if (t > 0.8f) {
            if (InfinityAmmo) {
                Clip = ClipSize;
            } else {
                // A pack of 90 with a ClipSize of 30 gives Clip 30 and leaves 60; a pack of 20
                // gives Clip 20 and leaves 0.
                Clip = std::max(0, std::min(AmmoPack, ClipSize));
                AmmoPack = std::max(0, AmmoPack - Clip);
            }
            // The chamber isn't filled here. If AmmoIn is 0, the next ready call works the bolt
            // and takes the first round, so a Clip of 30 becomes 29.
            if (Clip >= 1) {
                anim.crossFade(IdlePose, 0.3f, PlayMode::StopSameLayer);
                playOnce(SoundReloadEnd);
            }
        }
        break;
    }

    default: // the cool-down, and any unknown state
        // cooldowntime is the moment of the last shot and CooldownTime the length of the wait: a
        // shot at 10 with 0.8 is ready from 10.8.
        if (eng::Time::time() >= cooldowntime + CooldownTime) gunState = kReady;
        break;
    }
}

const eng::MethodTable& Gun::methods() const {
    // Built on the first call and shared by all rifles. The scheduled HeatShotOff and
    // stopSlowMotion are named here, so their entries must stay in step with Calls.
    static const eng::MethodTable table = [] {
        eng::MethodTable t;
        t.add(Calls::HeatShotOff, &Gun::HeatShotOff)
            .add(Calls::stopSlowMotion, &Gun::stopSlowMotion)
            .add(Calls::Shoot, &Gun::Shoot)
            .add(Calls::Reload, &Gun::Reload)
            .add(Calls::Zoom, &Gun::Zoom)
            .add(Calls::Zoom1, &Gun::Zoom1)
            .add(Calls::ZoomToggle, &Gun::ZoomToggle)
            .add(Calls::ZoomDelta, &Gun::ZoomDelta)
            .add(Calls::SetActive, &Gun::SetActive);
        return t;
    }();
    return table;
}
