/*
 * Moves the player once a frame and keeps health, view height and display in step with it. The
 * camera's yaw gives the heading, then either the ladder or the ground branch writes the shared
 * moveDirection, which is applied in a single controller move. Death is tested before that move
 * and ends the frame early; landing damage, regeneration and display come after it. Air time links
 * the frames: the ground branch builds it up while falling, and the landing test reads it before
 * the next grounded frame clears it.
 */
#include "game/arsenal/playercontroller.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/arsenal/KitMessages.h"
#include "game/arsenal/camerarotate.h"
#include "game/arsenal/playerrotate.h"
#include "game/arsenal/weaponselector.h"
#include "game/wildlife/BloodScreen.h"

#include <cmath>

using eng::Vec3;
namespace math = eng::math;

const eng::MethodTable& playercontroller::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDamage, &playercontroller::Damage);
        return m;
    }();
    return t;
}

void playercontroller::onCreate() {
    // A separate object carries the heading, so it can follow the camera's yaw without turning the
    // player.
    reference = &scene().createObject(object().name() + " heading");
    if (eng::Object* w = weaponroot.get()) weaponanimator = w->getComponent<eng::Animator>();
    if (eng::Object* h = head.get()) headanimator = h->getComponent<eng::Animator>();
    controller = getComponent<eng::CharacterController>();
    rotatescript = getComponent<playerrotate>();
    inventory = getComponent<weaponselector>();
    damageEffect = object().getComponentInChildren<BloodScreen>(true);
    if (eng::Object* heart = hearticon.get()) heartanim = heart->getComponent<eng::Animation>();
}

void playercontroller::onStart() {
    speed = normalspeed;
    UiColor = normalUiColor;
    if (eng::Text* t = healthtext.get()) t->color = UiColor;
    if (eng::Object* heart = hearticon.get())
        if (auto* img = heart->getComponent<eng::UIImage>()) img->color = UiColor;
    cameranextposition = camerahighposition;
}

void playercontroller::setBoth(const char* param, bool value) {
    if (eng::Animator* a = weaponanimator.get()) a->setBool(param, value);
    if (eng::Animator* a = headanimator.get()) a->setBool(param, value);
}

void playercontroller::onFrame() {
    static const eng::Name horizontal("Horizontal"), vertical("Vertical");
    eng::CharacterController* cc = controller.get();
    if (!cc) return;
    const float dt = eng::Time::deltaTime();

    // 1. Heading from the camera's yaw.
    if (eng::Object* ref = reference.get()) {
        // Only yaw is copied, so looking up or down neither tilts nor shortens the forward
        // direction.
        const float yaw = mycamera ? mycamera->transform().eulerAngles().y : transform().eulerAngles().y;
        ref->transform().setEulerAngles(Vec3(0, yaw, 0));
        forward = ref->transform().forward();
    }
    // The heading turned a quarter to the right: forward (0, 0, 1) gives right (1, 0, 0).
    right = Vec3(forward.z, 0, -forward.x);
    // 2. Input and the controller's velocity in the player's axes.
    const float h = eng::Input::getAxisRaw(horizontal);
    const float v = eng::Input::getAxisRaw(vertical);
    localvelocity = transform().inverseTransformDirection(cc->velocity());
    const bool grounded = cc->isGrounded();

    float headSpeed = math::magnitude(localvelocity);
    // The ladder takes over only off the ground; a player standing at its foot still walks and
    // jumps by the ground rules.
    if (climbladder && !grounded && canclimb)
        ladderMode(v, headSpeed);
    else
        groundMode(h, v, grounded);
    // 5. Head animator speed, damped with a fixed step.
    if (eng::Animator* a = headanimator.get()) a->setFloat("speed", headSpeed, dampTime, kFixedDampStep);

    // 6. Death.
    if (hitpoints <= 0.f) {
        if (!Deadplayer.empty())
            eng::Templates::spawn(Deadplayer, transform().position(), transform().rotation());
        scene().destroy(object());
        return;
    }
    // 7. Camera height.
    if (eng::Object* cam = mycamera.get()) {
        Vec3 p = cam->transform().localPosition();
        // Covers a share of the remaining gap: at 0.02 s a frame, 8 percent, so crouching lowers
        // the view smoothly.
        p.y = math::lerp(p.y, cameranextposition, 4.f * dt);
        cam->transform().setLocalPosition(p);
    }
    // 8. Move.
    cc->move(moveDirection * dt);
    // 9. Landing after a long fall hurts.
    const bool nowGrounded = cc->isGrounded();
    // Contact is read again after the move, so airTime still holds the whole fall. With falldamage
    // 5, a fall of 3 s costs 3 * 5 * 2 = 30 hitpoints.
    if (!prevGrounded && nowGrounded && airTime > falltreshold) Damage(airTime * falldamage * 2.f);
    prevGrounded = nowGrounded;
    // 10-11. Regeneration and display.
    if (maxhitpoints > hitpoints) hitpoints += regen * dt;
    display();
}

void playercontroller::ladderMode(float v, float& headSpeed) {
    crouching = false;
    if (weaponselector* inv = inventory.get()) {
        inv->hideweapons = true;
        inv->canswitch = false;
    }
    // Clearing this on each ladder frame makes a fall count from where the player lets go, not
    // from before the climb.
    airTime = 0.f;
    const Vec3 toLadder = ladderposition - transform().position();
    // The pull has the same strength at any distance; the dead zone stops it from jittering about
    // the ladder line.
    addVector = math::magnitude(toLadder) > kLadderSnap ? math::normalized(toLadder) : Vec3(0);
    // Normalising drops the size of the input: 0.3 climbs as fast as 1, and only the sign matters.
    Vec3 d = v == 0.f ? Vec3(0) : math::normalized(v * climbdirection);
    // The sign of w of the camera's pitch stored as 0..360 degrees: level and downward looks (w >= 0)
    // reverse the climb, upward looks (pitch past 180) climb up the ladder.
    if (eng::Object* cam = mycamera.get()) {
        const float pitch = cam->transform().localEulerAngles().x;
        if (std::cos(pitch * 0.5f * math::kDeg2Rad) >= 0.f) d = -d;
    }
    moveDirection = (d + addVector) * climbspeed;
    if (eng::Animator* a = headanimator.get()) {
        a->setBool("jump", false);
        a->setBool("grounded", true);
    }
    headSpeed = 2.5f * math::magnitude(localvelocity);
}

void playercontroller::groundMode(float h, float v, bool grounded) {
    static const eng::Name crouchButton("Crouch"), jumpButton("Jump"), runButton("Fire2");
    // The caller has already returned if there is no controller, so this dereference relies on
    // being reached through onFrame.
    eng::CharacterController& cc = *controller;
    const float dt = eng::Time::deltaTime();
    if (weaponselector* inv = inventory.get()) {
        inv->hideweapons = false;
        inv->canswitch = true;
    }
    // Normalised so that a diagonal isn't faster: both axes at 1 give length 1, not 1.41.
    targetVelocity = math::normalized(h * right + v * forward);
    if (grounded) {
        airTime = 0.f;
        if (eng::Input::getButtonDown(crouchButton)) crouchcheck();
        const float height = crouching ? crouchHeight : normalHeight;
        // Height and centre change together to keep the capsule's base at the object's origin:
        // height 1 with centre 0.5 spans 0 to 1.
        cc.setHeight(height);
        cc.setCenter(Vec3(0, height / 2.f, 0));
        canrun = canrun2 = !crouching;
        cameranextposition = crouching ? cameralowposition : camerahighposition;
        // The button is read as held, so keeping it down jumps again once the interval has passed.
        if (eng::Input::getButton(jumpButton) && eng::Time::time() > nextjump) {
            nextjump = eng::Time::time() + jumpinterval;
            moveDirection.y = jumpHeight;
            setBoth("jump", true);
            // A jump out of a crouch also stands the player up, provided the headroom test passes.
            if (crouching) crouchcheck();
        } else {
            setBoth("jump", false);
        }
    } else {
        airTime += dt;
        moveDirection.y -= gravity * dt;
        // Pushed back on each airborne frame, so the interval effectively runs from landing:
        // touching down at 10 s allows the next jump after about 11.5 s.
        nextjump = eng::Time::time() + jumpinterval;
        if (eng::AudioSource* src = myAudioSource.get()) src->pause();
    }
    // Needs real forward motion, so running doesn't start when backing up, strafing or pressed
    // against a wall.
    running = eng::Input::getButton(runButton) && canrun && canrun2 && localvelocity.z > 0.5f;
    speed = running ? runspeed : crouching ? crouchspeed : normalspeed;
    // Eases between gaits: from 4 towards 8 at 0.02 s a frame, the first step gives 4.16.
    wantedspeed = math::lerp(wantedspeed, speed, 2.f * dt);
    targetVelocity *= wantedspeed;
    // Only x and z are blended, since y belongs to jumping and gravity. An inputsmoothspeed of 1
    // takes the target at once.
    moveDirection.z = math::lerp(moveDirection.z, targetVelocity.z, inputsmoothspeed);
    moveDirection.x = math::lerp(moveDirection.x, targetVelocity.x, inputsmoothspeed);
    if (eng::Animator* a = weaponanimator.get()) {
        a->setBool("grounded", grounded);
        a->setFloat("speed", math::magnitude(localvelocity), dampTime, kFixedDampStep);
    }
    if (eng::Animator* a = headanimator.get()) a->setBool("grounded", grounded);
}

void playercontroller::display() {
    // The share of health lost drives the whole display: 75 of 100 gives 0.25, a quarter of the
    // way to the damage colour and a heart speed of 1.5.
    const float f = (maxhitpoints - hitpoints) / maxhitpoints;
    const eng::Vec4 tint = UiColor + (damageUiColor - UiColor) * f;
    if (eng::Text* t = healthtext.get()) {
        t->text = std::to_string(math::roundToIntHalfEven(hitpoints));
        t->color = tint;
    }
    if (eng::Object* heart = hearticon.get())
        if (auto* img = heart->getComponent<eng::UIImage>()) img->color = tint;
    if (BloodScreen* blood = damageEffect.get()) blood->blendamount = f;
    if (eng::Animation* anim = heartanim.get())
        if (eng::AnimationState* pump = anim->state("heartpump")) pump->setSpeed(2.f * f + 1.f);
}

void playercontroller::crouchcheck() {
    // Triggers are ignored so that a zone overhead doesn't count as a ceiling.
    if (eng::Physics::raycast(transform().position(), math::up(), kHeadroom, mask,
                              eng::QueryTriggers::Ignore))
        return;
    crouching = !crouching;
}

void playercontroller::Damage(float damage) {
    // Uses the health from before the hit, so it must precede the subtraction: 30 damage at 60
    // hitpoints adds 0.5 to the overlay.
    if (BloodScreen* blood = damageEffect.get())
        blood->blendamount = math::clamp01(blood->blendamount + damage / hitpoints);
    hitpoints -= damage;
    if (eng::Object* cam = recoilCamera.get()) cam->sendMessage(camerarotate::kDorecoil, damage / 3.f);
    eng::AudioSource* src = myAudioSource.get();
    // A pain sound is never cut short by the next hit, and a hit that takes health below zero is
    // silent. Two clips are the minimum because slot 0 isn't drawn.
    if (!src || src->isPlaying() || hitpoints < 0.f || hurtsounds.size() < 2) return;
    // Drawing from 1 upwards and then swapping prevents an immediate repeat: with A, B, C, playing
    // B leaves B, A, C.
    const int a = eng::Random::range(1, int(hurtsounds.size()));
    src->setClip(hurtsounds[size_t(a)]);
    src->setPitch(eng::Random::range(0.9f, 1.1f));
    src->play();
    std::swap(hurtsounds[size_t(a)], hurtsounds[0]); // the clip just played waits in slot 0
}
