/*
 * Steers an animal through a small state machine, stepped once per frame: find the player, choose
 * a state and a target point, turn towards it, fade to the state's clip, then move the character
 * controller. While `Attack` is off, states are drawn at random and held for a number of frames;
 * once the player has come within `chaseDistance`, the distance alone picks between chasing and
 * standing close. Heading and fall speed carry over from frame to frame, so the order of steps
 * within a frame matters.
 */
#include "game/wildlife/EnemyOrg.h"

#include "game/utilities/ClipFader.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "game/wildlife/Enemy.h"

#include <algorithm>
#include <cmath>

using eng::Vec3;
namespace math = eng::math;

namespace {
constexpr double kPlayerSearchPeriod = 0.5; // real seconds between looks for a missing player
}

void EnemyOrg::onStart() {
    if (!Myself) Myself = &object();
    characterController = getComponent<eng::CharacterController>();
    if (!characterController)
        eng::Log::errorf("EnemyOrg on '{}' has no character controller: it cannot move", object().name());
    // A NaN would spread into the heading and the fall speed, and would make the distance tests
    // false without any message.
    for (float* v : {&GravityMult, &Slip, &chaseDistance, &shootDistance, &DistanceToGround})
        if (!std::isfinite(*v)) {
            eng::Log::errorf("EnemyOrg on '{}': a tuning value is not a finite number; using 0",
                             object().name());
            *v = 0.f;
        }
    eng::Object* me = Myself.get();
    eng::Animation* anim = me->getComponent<eng::Animation>();
    if (!anim) anim = me->getComponentInChildren<eng::Animation>(true);
    animation_ = anim;
    fader_.playNow(anim, IdlePose);
}

void EnemyOrg::crossFadeTo(const std::string& clip) {
    fader_.fadeTo(animation_.get(), clip, kFade, object(), "EnemyOrg");
}

void EnemyOrg::blendHeading(const Vec3& wanted, float dt) {
    // Closes a share of the gap to the wanted heading: with Slip 10 and a 0.02 s frame that is 0.2
    // of it. The cap at 1 keeps a long frame from overshooting.
    moveDirection += (wanted - moveDirection) * std::min(1.f, Slip * dt);
}

void EnemyOrg::onFrame() {
    const float dt = eng::Time::deltaTime();
    eng::Object* player = playerTarget.get();
    if (!player && eng::Time::unscaledTime() >= nextPlayerSearch_) {
        // Left unset by the scene (templates are built before the rifle rig is switched on): find it by tag.
        nextPlayerSearch_ = eng::Time::unscaledTime() + kPlayerSearchPeriod;
        player = scene().findWithTag("Player");
        playerTarget = player;
        if (!player && !warnedPlayer_)
            eng::Log::infof("EnemyOrg on '{}': no player yet; it stays idle until one appears",
                            object().name());
        warnedPlayer_ = warnedPlayer_ || !player;
    }
    // Without a player the frame ends here, so neither steering nor gravity is applied.
    if (!player) {
        crossFadeTo(IdlePose);
        return;
    }

    const Vec3 here = transform().position();
    const float d = math::magnitude(here - player->transform().position());
    if (d <= chaseDistance) Attack = true;
    plyDist = d;

    if (Attack) {
        targetPosition = player->transform().position();
        Speed = kChaseSpeed;
        state = d <= shootDistance ? 3 : 2;
    } else {
        // Counts frames, not seconds, so a roaming leg lasts a shorter time at a higher frame
        // rate.
        if (timethink > 0) {
            --timethink;
        } else {
            const int x = eng::Random::range(-200, 200);
            const int z = eng::Random::range(-200, 200);
            targetPosition = Vec3(float(x), 0.f, float(z));
            timethink = eng::Random::range(100, 500);
            state = eng::Random::range(0, 2);
        }
        Speed = kRoamSpeed;
    }

    isGrounded = Enemy::GroundCheck(transform(), characterController.get(), DistanceToGround);
    // Level with the animal, so it turns without tilting and u has no vertical part.
    targetPosition.y = here.y;
    const Vec3 u = math::normalized(targetPosition - here);
    // Standing exactly on the target gives a zero vector, which has no look rotation.
    if (u != Vec3(0))
        transform().setRotation(
            math::nlerp(transform().rotation(), math::lookRotation(u), std::min(1.f, 5.f * dt)));

    switch (state) {
    case 0:
        crossFadeTo(RunPose);
        blendHeading(u, dt);
        break;
    case 2:
        crossFadeTo(chasePose);
        blendHeading(u, dt);
        break;
    case 3:
        crossFadeTo(shootPose);
        moveDirection = Vec3(0);
        break;
    default:
        crossFadeTo(IdlePose);
        moveDirection = Vec3(0);
        break;
    }

    // Overwrites the vertical part left by the blend. The move below multiplies the fall speed by
    // `Speed` as well.
    moveDirection.y = fallvelocity;
    float speed = Speed;
    if (!std::isfinite(speed) || !std::isfinite(fallvelocity) || !math::isFinite(moveDirection)) {
        if (!warnedValues_)
            eng::Log::errorf("EnemyOrg on '{}': non-finite speed or heading; it stops", object().name());
        warnedValues_ = true;
        speed = 0.f;
        fallvelocity = 0.f;
        moveDirection = Vec3(0);
    }
    if (eng::CharacterController* cc = characterController.get()) cc->move(moveDirection * speed * dt);
    // Comes after the move, so this frame's gravity is first felt in the next one.
    if (!isGrounded) fallvelocity -= kGravity * GravityMult * dt;
}
