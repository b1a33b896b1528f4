/*
 * Carries out the small gun steps without keeping state between calls: what a step works on comes
 * in as arguments, and a null component or missing clip skips it. play(), gateOpen() and length()
 * belong together: a started clip shuts the gate while it plays, and its length tells a routine
 * how long to wait. The routines hold handles and look their objects up again after each wait,
 * because an object may be gone by then. The easing steps scale with frame time.
 */
#include "game/arsenal/GunHandling.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace gunhandling {

// The binding is checked first, so getAxis() is asked only for an axis that exists.
bool axisHeld(eng::Name axis) { return eng::InputBindings::axis(axis) && eng::Input::getAxis(axis) > 0.1f; }

bool held(eng::Name button) { return eng::Input::getButton(button) || axisHeld(button); }

bool gateOpen(const eng::Animation* anim, const std::string& ambient, const std::string& alsoOpen) {
    if (!anim || !anim->isPlaying()) return true;
    for (const auto& s : const_cast<eng::Animation*>(anim)->player().states()) {
        if (!s->enabled()) continue;
        // One enabled state under another name shuts the gate, even when the fidget plays beside
        // it.
        if (s->name() != ambient && (alsoOpen.empty() || s->name() != alsoOpen)) return false;
    }
    return true;
}

float length(const eng::Animation* anim, const std::string& clip) {
    if (!anim || clip.empty()) return 0.f;
    const eng::AnimationState* s = anim->state(clip);
    return s ? s->length() : 0.f;
}

void play(eng::Animation* anim, const std::string& clip, float speed) {
    if (!anim || clip.empty() || !anim->hasClip(clip)) return;
    anim->stop(clip);
    // Set on each call, the default of 1 included, so a clip once played faster does not keep that
    // speed.
    if (eng::AnimationState* s = anim->state(clip)) s->setSpeed(speed);
    anim->play(clip);
}

void playSound(eng::AudioSource* src, const std::shared_ptr<eng::AudioClip>& clip, float pitch, bool loop) {
    if (!src || !clip) return;
    // Clip, pitch, loop and volume are all set again because sounds share a source: a one-shot
    // after a looping sound must not loop too.
    src->setClip(clip);
    src->setPitch(pitch);
    src->setLoop(loop);
    src->setVolume(1.f);
    src->play();
}

float shotPitch() { return 0.9f + 0.1f * eng::Random::value(); }

void easeFov(eng::Camera* cam, float target) {
    if (!cam) return;
    // At 0.02 s a frame the factor is 0.04, so a gap of 40 degrees closes by 1.6. The cap makes a
    // frame longer than half a second land on the target instead of passing it.
    const float t = std::min(1.f, 2.f * eng::Time::deltaTime());
    cam->setFieldOfView(eng::math::lerp(cam->fieldOfView(), target, t));
}

void kick(eng::Object& weapon) {
    eng::Vec3 p = weapon.transform().localPosition();
    // Adds to the offset already there, so jolts pile up until the pose is moved back; movePose()
    // covers 5 cm in 0.025 s.
    p.z += eng::Random::range(-0.05f, -0.01f);
    weapon.transform().setLocalPosition(p);
}

void movePose(eng::Object& weapon, const eng::Vec3& target) {
    const float step = 2.f * eng::Time::deltaTime();
    weapon.transform().setLocalPosition(
        eng::math::moveTowards(weapon.transform().localPosition(), target, step));
}

void turnPose(eng::Object& weapon, const eng::Vec3& wanted) {
    const float step = 2.f * eng::Time::deltaTime();
    // Three times the step is 6 × frame time: 0.12 at 0.02 s, capped at 1 for frames longer than a
    // sixth of a second.
    weapon.transform().setLocalRotation(eng::math::nlerp(
        weapon.transform().localRotation(), eng::math::euler(wanted), std::min(1.f, 3.f * step)));
}

void refill(int& currentammo, int clipSize, int& ammo) {
    // Taking no more than the stock holds keeps `ammo` from going below zero. With a clip of 30
    // and 12 spare, the magazine ends at 12 and the stock at 0, whatever was loaded before.
    const int take = std::min(clipSize, ammo);
    currentammo = take;
    ammo -= take;
}

void refill(float& currentammo, float clipSize, float& ammo) {
    const float take = std::min(clipSize, ammo);
    currentammo = take;
    ammo -= take;
}

eng::Routine flashthemuzzle(eng::Ref<eng::Object> muzzle, eng::Ref<eng::Object> particles) {
    if (eng::Object* p = particles.get())
        for (auto* ps : p->getComponentsInChildren<eng::ParticleSystem>())
            ps->play(false);
    if (eng::Object* m = muzzle.get()) {
        m->transform().setLocalEulerAngles(eng::Vec3(0, 0, eng::Random::range(0.f, 360.f)));
        m->setActive(true);
    }
    co_await eng::waitGameSeconds(0.05);
    if (eng::Object* m = muzzle.get()) m->setActive(false);
}

eng::Routine ejectshell(float wait, std::string shellTemplate, eng::Ref<eng::Object> at,
                        eng::Ref<eng::Object> weapon) {
    co_await eng::waitGameSeconds(wait);
    eng::Object* port = at.get();
    if (!port || shellTemplate.empty()) co_return;
    eng::Ref<eng::Object> shell =
        eng::Templates::spawn(shellTemplate, port->transform().position(), port->transform().rotation());
    co_await eng::nextFrame();
    eng::Object* s = shell.get();
    if (!s) co_return;
    if (auto* body = s->getComponent<eng::Rigidbody>()) {
        body->addRelativeForce(eng::Vec3(60, 70, 0));
        body->addRelativeTorque(eng::Vec3(500, 20, 800));
    }
    if (eng::Object* w = weapon.get())
        s->transform().setRotation(w->transform().localRotation() *
                                   eng::math::angleAxis(eng::Random::range(-90.f, 90.f), eng::math::up()));
}

eng::Routine throwprojectile(float wait, std::string grenadeTemplate, eng::Ref<eng::Object> weapon,
                             eng::Vec3 offset, float throwforce) {
    // The weapon's place is read after the wait, so the grenade leaves from where the weapon is at
    // release and not where the throw began.
    co_await eng::waitGameSeconds(wait);
    eng::Object* w = weapon.get();
    if (!w || grenadeTemplate.empty()) co_return;
    // Turning the offset by the weapon's rotation keeps it in the weapon's own axes, whichever way
    // the player faces.
    const eng::Vec3 at = w->transform().position() + w->transform().rotation() * offset;
    eng::Ref<eng::Object> g = eng::Templates::spawn(grenadeTemplate, at, w->transform().rotation());
    co_await eng::nextFrame();
    // A quarter of the force goes upward: 1000 gives 250 up and 1000 forward, about 14 degrees
    // above the grenade's own forward axis.
    if (eng::Object* o = g.get())
        if (auto* body = o->getComponent<eng::Rigidbody>())
            body->addRelativeForce(eng::Vec3(0, 0.25f * throwforce, throwforce));
}

eng::Routine deactivateShell(eng::Ref<eng::Object> clipShell, float wait) {
    if (eng::Object* c = clipShell.get()) c->setActive(false);
    co_await eng::waitGameSeconds(wait);
    if (eng::Object* c = clipShell.get()) c->setActive(true);
}

} // namespace gunhandling
