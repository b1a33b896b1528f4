/*
 * Drives a predator by its distance to the player: it roams at first, then either chases and
 * attacks or stays put and attacks on sight. onFrame finds the player, latches the mode flags and
 * runs one mode routine. Roaming and chasing set a heading and pass it to moveAndFall, while
 * lurking only turns. Both attacking modes share attackRoutine and its timer, and a strike does
 * damage only if a forward ray meets the player first. Roaming and chasing also share `state`,
 * where 0 moves and 1 stands.
 */
#include "game/wildlife/Enemy.h"

#include "game/utilities/ClipFader.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/wildlife/SelfDamage.h"

#include <algorithm>
#include <cmath>
#include <limits>

using eng::Vec3;
namespace math = eng::math;

namespace {

constexpr double kPlayerSearchPeriod = 0.5; // real seconds between looks for a missing player

void finiteOr(float& v, float fallback, const char* name, const std::string& owner) {
    if (std::isfinite(v)) return;
    eng::Log::errorf("Enemy on '{}': {} is not a finite number; using {}", owner, name, fallback);
    v = fallback;
}

bool taggedTarget(const eng::Object* o) {
    static const eng::Name player("Player"), mainCamera("MainCamera");
    return o && (o->compareTag(player) || o->compareTag(mainCamera));
}

} // namespace

// Must run before onStart copies shootTime into the timer: a NaN timer would fail `timer > 0.f`
// and strike on every call.
void Enemy::sanitize() {
    const std::string& me = object().name();
    finiteOr(GravityMult, 1.f, "GravityMult", me);
    finiteOr(Slip, 10.f, "Slip", me);
    finiteOr(Speed, 3.f, "Speed", me);
    finiteOr(chaseDistance, 0.f, "chaseDistance", me);
    finiteOr(shootDistance, 0.f, "shootDistance", me);
    finiteOr(shootOnSightDist, 0.f, "shootOnSightDist", me);
    finiteOr(bulletRange, 0.f, "bulletRange", me);
    finiteOr(shootTime, 1.f, "shootTime", me);
    finiteOr(playerDamage, 0.f, "playerDamage", me);
    finiteOr(DistanceToGround, 0.1f, "DistanceToGround", me);
}

// Stores the search result even when it is null, and returns false so that onFrame tries again
// later.
bool Enemy::findPlayer() {
    eng::Object* p = scene().findWithTag("Player");
    playerTarget = p;
    if (!p) {
        // The gameplay scene switches the rifle rig on only when the briefing closes: wait for it.
        if (!warnedPlayer_)
            eng::Log::infof("Enemy on '{}': no object tagged \"Player\" yet; it stays idle until one appears",
                            object().name());
        warnedPlayer_ = true;
        return false;
    }
    eng::Transform* first = p->transform().child(0);
    if (!first)
        eng::Log::warningf("Enemy on '{}': the player '{}' has no child to face; facing its root",
                           object().name(), p->name());
    lookobj = first ? &first->object() : p;
    return true;
}

void Enemy::onStart() {
    // Guarantees a live object for the unchecked use of `me` below.
    if (!Myself) Myself = &object();
    characterController = getComponent<eng::CharacterController>();
    if (!characterController)
        eng::Log::errorf("Enemy on '{}' has no character controller: it cannot move", object().name());
    sanitize();
    eng::Object* me = Myself.get();
    eng::Animation* anim = me->getComponent<eng::Animation>();
    if (!anim) anim = me->getComponentInChildren<eng::Animation>(true);
    animation_ = anim;
    fader_.playNow(anim, IdlePose);
    // The first strike therefore comes a full shootTime after attacking begins, not at once.
    timer = shootTime;
    findPlayer();
    nextPlayerSearch_ = eng::Time::unscaledTime() + kPlayerSearchPeriod;
    // A fixed destination starts the predator walking; while it exists, roam picks no random
    // points.
    if (eng::Object* t = sTargetPosition.get()) {
        targetPosition = t->transform().position();
        state = 0;
    }
}

void Enemy::crossFadeTo(const std::string& clip) {
    fader_.fadeTo(animation_.get(), clip, kFade, object(), "Enemy");
}

// Trusts the controller's own contact first, then casts a ray from the collider's centre, not its
// feet. A distance of 0.1 gives a ray 0.2 long. Without a collider the answer is false, so the
// caller's fall speed keeps growing.
bool Enemy::GroundCheck(eng::Transform& self, eng::CharacterController* cc, float distanceToGround) {
    eng::Collider* col = cc ? static_cast<eng::Collider*>(cc) : self.object().getComponent<eng::Collider>();
    if (!col) return false;
    if (cc && cc->isGrounded()) return true;
    const Vec3 from = cc ? cc->capsuleCenter() : col->bounds().center();
    // The predator's own colliders would always answer a ray from inside it.
    for (const eng::RaycastHit& h : eng::Physics::raycastAll(from, Vec3(0, -1, 0), distanceToGround + 0.1f))
        if (h.collider && !h.collider->transform().isChildOf(self)) return true;
    return false;
}

bool Enemy::GroundCheck() { return GroundCheck(transform(), characterController.get(), DistanceToGround); }

bool Enemy::RayReachesPlayer() const {
    const eng::Object* muzzle = muzzlePoint.get();
    if (!muzzle && !warnedMuzzle_) {
        eng::Log::errorf("Enemy on '{}' has no attack point; attacking from its root", object().name());
        warnedMuzzle_ = true;
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negative ranges.
    if (!(bulletRange > 0.f)) return false;
    const eng::Transform& from = muzzle ? muzzle->transform() : transform();
    // Trigger zones (startle spheres, pick-ups) are not in the way of a bite.
    auto hits = eng::Physics::raycastAll(from.position(), from.forward(), bulletRange,
                                         eng::Physics::kDefaultRaycastLayers, eng::QueryTriggers::Ignore);
    // The loop below lets the nearest foreign collider decide, so the hits must be in order of
    // distance.
    eng::Physics::sortByDistance(hits);
    for (const eng::RaycastHit& h : hits) {
        if (!h.collider || h.collider->transform().isChildOf(transform())) continue;
        // Returns on the first hit that isn't its own, so a wall in front of the player blocks the
        // attack. The tag may sit on either the collider's object or the hit's object.
        return taggedTarget(&h.collider->object()) || taggedTarget(h.object());
    }
    return false;
}

// Considers only enabled predators that have already latched an attacking mode; roaming ones are
// no threat. Returns null if there are none, and on equal distances the first one found wins.
Enemy* Enemy::nearestThreat(const Vec3& point) {
    if (!eng::Engine::exists()) return nullptr;
    Enemy* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Enemy* e : eng::Engine::get().scene().findObjectsOfType<Enemy>()) {
        if (!e->enabled() || !(e->Attack || e->ShootOnSight)) continue;
        const float d = math::magnitude(e->transform().position() - point);
        if (d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    }
    return best;
}

void Enemy::faceLookObject() {
    eng::Object* look = lookobj.get();
    if (!look) return;
    const Vec3 at = look->transform().position();
    // Looking at a point it practically stands on would give no usable direction, so the old
    // rotation stays.
    if (math::magnitude(at - transform().position()) > 1e-4f) transform().lookAt(at);
}

// Eases the heading instead of snapping it: Slip 10 at dt 0.02 covers 0.2 of the difference, and
// from dt 0.1 upwards the cap makes it take the wanted heading at once.
void Enemy::blendHeading(const Vec3& wanted, float dt) {
    moveDirection += (wanted - moveDirection) * std::min(1.f, Slip * dt);
}

// Callers put fallvelocity into moveDirection.y first. One bad value would spread into the
// position, so all three are reset together.
void Enemy::moveAndFall(float speed, float dt) {
    if (!std::isfinite(speed) || !std::isfinite(fallvelocity) || !math::isFinite(moveDirection)) {
        if (!warnedValues_)
            eng::Log::errorf("Enemy on '{}': non-finite speed or heading; it stops", object().name());
        warnedValues_ = true;
        speed = 0.f;
        fallvelocity = 0.f;
        moveDirection = Vec3(0);
    }
    if (eng::CharacterController* cc = characterController.get()) cc->move(moveDirection * speed * dt);
    // Added after the move, so this frame's gravity first shows in the next frame's
    // moveDirection.y.
    if (!isGrounded) fallvelocity -= kGravity * GravityMult * dt;
}

// `flag` remembers that the aim pose was already started; each mode passes its own. The timer runs
// down only while this is called, so with shootTime 1 and dt 0.02 a strike comes about every 50
// calls.
void Enemy::attackRoutine(bool& flag, float dt) {
    timer -= dt;
    if (eng::MeshRenderer* flash = muzzleFlash.get()) flash->setEnabled(false);
    if (!flag) {
        crossFadeTo(aimPose);
        flag = true;
    }
    if (timer > 0.f) return;
    // Restarted before the ray test, so a strike that misses costs the full wait too.
    timer = shootTime;
    ++attacks_;
    if (eng::MeshRenderer* flash = muzzleFlash.get())
        flash->setEnabled(true);
    else if (!warnedFlash_) {
        eng::Log::errorf("Enemy on '{}' has no attack flash", object().name());
        warnedFlash_ = true;
    }
    crossFadeTo(shootPose);
    if (!RayReachesPlayer()) return;
    eng::Object* player = playerTarget.get();
    SelfDamage* health = player ? player->getComponent<SelfDamage>() : nullptr;
    if (!health) {
        if (!warnedHealth_)
            eng::Log::errorf("Enemy on '{}': the player has no SelfDamage; the attack does nothing",
                             object().name());
        warnedHealth_ = true;
        return;
    }
    health->Damage(playerDamage);
}

// Needs a live player, which onFrame checks before calling. On entry within the band, `state` is
// still what roam left.
void Enemy::attackMode(float d, float dt) {
    eng::Object* player = playerTarget.get();
    targetPosition = player->transform().position();
    // Between the two distances the predator keeps doing what it did, so it doesn't flicker at the edge.
    if (d <= shootDistance)
        state = 1;
    else if (d > shootDistance + kBand)
        state = 0;
    isGrounded = GroundCheck();
    faceLookObject();
    if (state == 0) {
        crossFadeTo(chasePose);
        blendHeading(math::normalized(targetPosition - transform().position()), dt);
        // Lets the next stop to attack fade into the aim pose again.
        once = false;
    } else {
        attackRoutine(once, dt);
        moveDirection = Vec3(0);
    }
    // Overwrites the roaming speed for good, not just for this frame.
    Speed = kAttackSpeed;
    moveDirection.y = fallvelocity;
    moveAndFall(kAttackSpeed, dt);
}

void Enemy::lurkingMode(float dt) {
    // A lurking predator never moves again, and gravity no longer pulls it.
    isGrounded = GroundCheck();
    faceLookObject();
    // The timer advances only on frames when the ray meets the player, so breaking the line pauses
    // the countdown without resetting it.
    if (RayReachesPlayer()) {
        attackRoutine(once1, dt);
        moveDirection = Vec3(0);
    }
}

void Enemy::roam(float dt) {
    if (!sTargetPosition) {
        // Counts frames, not seconds, so a plan lasts longer at a low frame rate.
        if (timethink > 0) {
            --timethink;
        } else {
            const int x = eng::Random::range(-500, 500);
            const int z = eng::Random::range(-500, 500);
            targetPosition = Vec3(float(x), 0.f, float(z));
            timethink = eng::Random::range(100, 500);
            // The upper bound is exclusive, giving 0 or 1; a predator without MoveAndShoot always
            // stands.
            state = MoveAndShoot ? eng::Random::range(0, 2) : 1;
        }
    }
    isGrounded = GroundCheck();
    const Vec3 here = transform().position();
    // Levels the destination with the predator so that it neither tilts nor heads up or down.
    targetPosition.y = here.y;
    const Vec3 u = math::normalized(targetPosition - here);
    if (u != Vec3(0))
        transform().setRotation(
            math::nlerp(transform().rotation(), math::lookRotation(u), std::min(1.f, 5.f * dt)));
    if (state == 0) {
        crossFadeTo(RunPose);
        blendHeading(u, dt);
    } else {
        crossFadeTo(IdlePose);
        moveDirection = Vec3(0);
    }
    moveDirection.y = fallvelocity;
    moveAndFall(Speed, dt);
}

void Enemy::onFrame() {
    const float dt = eng::Time::deltaTime();
    // The flash shows on the frame of an attack only, whatever the predator does next.
    if (eng::MeshRenderer* flash = muzzleFlash.get()) flash->setEnabled(false);

    eng::Object* player = playerTarget.get();
    // Also covers a player destroyed during play, as the reference then reads null. Searching at
    // intervals avoids a scene lookup on every frame.
    if (!player && eng::Time::unscaledTime() >= nextPlayerSearch_) {
        nextPlayerSearch_ = eng::Time::unscaledTime() + kPlayerSearchPeriod;
        if (findPlayer()) player = playerTarget.get();
    }
    // Without a player even roaming stops: no movement or gravity is applied on this path.
    if (!player) {
        crossFadeTo(IdlePose);
        return;
    }

    const float d = math::magnitude(transform().position() - player->transform().position());
    // Neither flag is cleared here, so moving away doesn't end a mode. Once ShootOnSight is set,
    // coming closer can't start a chase.
    if (d <= chaseDistance && MoveAndShoot && !ShootOnSight)
        Attack = true;
    else if (d <= shootOnSightDist)
        ShootOnSight = true;
    plyDist = d;

    // Attack is tested first, so a chasing predator keeps chasing even if ShootOnSight is set
    // later.
    if (Attack)
        attackMode(d, dt);
    else if (ShootOnSight)
        lurkingMode(dt);
    else
        roam(dt);
}
