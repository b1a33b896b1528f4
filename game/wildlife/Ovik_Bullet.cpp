/*
 * Flies a bullet as a rigid body and finds its hits with rays instead of waiting for collisions.
 * At the start it tests the space before the muzzle; if nothing is processed there, it looks ahead
 * for a target, along a stepped arc or a straight line, and tells the camera preset. Each physics
 * step then steers, tests the stretch behind the bullet and looks ahead again until a hit in
 * flight. Processed hits push bodies, award points, call the struck root's handler and spawn
 * effects, until `destroyed` ends the tests.
 */
#include "game/wildlife/Ovik_Bullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/PointsManager.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/Ovik_BulletHiter.h"
#include "game/wildlife/Ovik_Environment.h"
#include "game/wildlife/Ovik_SniperManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using eng::Vec3;
namespace math = eng::math;

// Pins the layer mask to one exact bit pattern, read as a signed 32-bit number, so a change to the
// layer set fails to compile.
static_assert(int32_t(Ovik_Bullet::kHitTestLayers) == -738199573);

namespace {

constexpr float kDebugLineSeconds = 10.f;
constexpr float kOwnImpactSeconds = 3.f;
constexpr float kMinRayLength = 2.f;
constexpr float kStillDistance = 0.2f;

bool contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Accepts finite values above zero, or from zero up when `positive` is false. Negative, infinite
// and NaN values are replaced by the fallback and logged.
void fixFloat(float& v, float fallback, const char* name, const std::string& owner, bool positive) {
    if (std::isfinite(v) && (positive ? v > 0.f : v >= 0.f)) return;
    eng::Log::errorf("Ovik_Bullet on '{}': {} {} is out of range; using {}", owner, name, v, fallback);
    v = fallback;
}

// Looks on the struck object itself, not on its parents; processHit takes its handler from the
// root instead.
Ovik_BulletHiter* handlerOf(const eng::RaycastHit& h) {
    eng::Object* o = h.object();
    return o ? o->getComponent<Ovik_BulletHiter>() : nullptr;
}

} // namespace

// The preset is held as a plain component and cast at each use, so callers must expect null when
// it is unset or gone.
Ovik_Bullet::ActionPreset* Ovik_Bullet::preset() const {
    eng::Behaviour* b = actionPreset.get();
    return b ? dynamic_cast<ActionPreset*>(b) : nullptr;
}

void Ovik_Bullet::setPreset(eng::Behaviour* b) {
    if (b && !dynamic_cast<ActionPreset*>(b)) {
        eng::Log::errorf("Ovik_Bullet on '{}': '{}' is not an action preset", object().name(),
                         b->object().name());
        b = nullptr;
    }
    actionPreset = b;
}

// Prepares what onStart relies on: the rigid body, the wind and the spawn position from which
// later hits are measured. The preset gets its Shoot call here, before the first hit test.
void Ovik_Bullet::onCreate() {
    if (Ovik_Environment* env = Ovik_SniperManager::Environment.get()) {
        if (math::isFinite(env->WindSpeed))
            WindSpeed = env->WindSpeed;
        else
            eng::Log::errorf("Ovik_Environment on '{}': WindSpeed is not finite; the bullet keeps its own",
                             env->object().name());
    }
    rigidbody = getComponent<eng::Rigidbody>();
    targetLocked = nullptr;
    initialPosition = transform().position();

    if (PresetSource* camera = scene().findObjectOfType<PresetSource>()) {
        ActionPreset* p = camera->GetPresets();
        // The camera hands out the interface, but the reference holds a component, so this is a
        // cast across. If it fails the reference stays empty, which the next check reports.
        setPreset(p ? dynamic_cast<eng::Behaviour*>(p) : nullptr);
        if (p && !actionPreset)
            eng::Log::error("The action camera handed out a preset that is not a component");
        if (ActionPreset* inCharge = preset()) inCharge->Shoot(object());
    }
    if (auto* r = getComponent<eng::MeshRenderer>()) r->setEnabled(true);
}

void Ovik_Bullet::sanitize() {
    const std::string& me = object().name();
    fixFloat(MuzzleVelocity, 790.f, "MuzzleVelocity", me, true);
    fixFloat(LifeTime, 3.f, "LifeTime", me, false);
    fixFloat(DestroyDuration, 2.f, "DestroyDuration", me, false);
    fixFloat(RunningRaylength, 40.f, "RunningRaylength", me, false);
    fixFloat(FirstRaylength, 20.f, "FirstRaylength", me, false);
    fixFloat(DetectorLength, 2000.f, "DetectorLength", me, false);
    if (!math::isFinite(WindSpeed)) {
        eng::Log::errorf("Ovik_Bullet on '{}': WindSpeed is not finite; using no wind", me);
        WindSpeed = Vec3(0);
    }
}

// Order matters: the values are repaired first, then the starting direction and position are
// stored for HitTest, and the flags are cleared before it can set them. The velocity is set last.
void Ovik_Bullet::onStart() {
    sanitize();
    const Vec3 forward = transform().forward();
    initialVelocity = forward * MuzzleVelocity;
    initialDirection = forward;
    pointShoot = transform().position();
    latestPosition = pointShoot;

    eng::Rigidbody* rb = rigidbody.get();
    if (rb) {
        rb->setMass(1.f);
        rb->setDrag(0.f);
        rb->setAngularDrag(0.f);
    }
    hited = firsthited = destroyed = false;

    if (rb) {
        // A hit processed at the muzzle makes a look ahead pointless. Otherwise gravity decides
        // the method: a curved path has to be stepped, a straight one needs a single ray.
        if (!HitTest(true)) {
            if (rb->useGravity())
                TrajectoryPrediction();
            else
                FirstDetection();
        }
    } else {
        eng::Log::errorf("Ovik_Bullet on '{}' has no rigid body: it neither flies nor hits", object().name());
        warnedBody_ = true;
    }

    scene().destroy(object(), LifeTime);

    if (rb) {
        rb->setVelocity(initialVelocity);
        if (initialVelocity != Vec3(0)) transform().setForward(initialVelocity);
    }
}

// Measures the way flown since the last physics step, which HitTest uses as its ray length. A
// bullet that has not moved gets 0.2, which HitTest then raises to 2.
void Ovik_Bullet::onFrame() {
    runningmMagnitude = math::magnitude(transform().position() - latestPosition);
    if (runningmMagnitude == 0.f) runningmMagnitude = kStillDistance;
}

void Ovik_Bullet::onPhysicsStep() {
    eng::Rigidbody* rb = rigidbody.get();
    if (!rb) {
        if (!warnedBody_) eng::Log::errorf("Ovik_Bullet on '{}' lost its rigid body", object().name());
        warnedBody_ = true;
        return;
    }
    const float dt = eng::Time::fixedDeltaTime();
    Vec3 v = rb->velocity();
    if (Homing)
        if (eng::Object* t = targetLocked.get()) {
            const Vec3 to =
                math::normalized(t->transform().position() + targetLockedOffset - transform().position());
            // Homing replaces the whole velocity, keeping the full muzzle speed, so earlier wind
            // and gravity drop out. A bullet exactly on its target keeps the velocity it has.
            if (to != Vec3(0)) v = to * MuzzleVelocity;
        }
    // Wind acts as an acceleration: a WindSpeed of 5 adds 0.1 units/s in a 0.02 s step. It is
    // added after homing, so it pushes a homing bullet too.
    v += WindSpeed * dt;
    rb->setVelocity(v);
    if (v != Vec3(0)) transform().setForward(v);

    if (!destroyed) HitTest(false);
    if (!hited) RunningDetection();
    // Must follow HitTest, which takes its direction from the way flown since the old position.
    latestPosition = transform().position();
}

// Tells whether a ray may count this collider, with a side effect: a "stg" collider sets the
// animal above it running and is then passed through. The detection rays call this as well, so an
// animal can be startled well before the bullet reaches it. A tag listed in IgnoreTag is turned
// down first and startles nothing.
bool Ovik_Bullet::tagAccepted(eng::Collider& c) {
    const std::string& tag = c.object().tag();
    if (contains(IgnoreTag, tag)) return false;
    if (tag == "stg") {
        if (DeerMovement* animal = c.object().getComponentInParent<DeerMovement>(true))
            animal->running = true;
        else if (!warnedStartle_) {
            eng::Log::errorf("Startle collider '{}' has no animal above it", c.object().name());
            warnedStartle_ = true;
        }
        return false;
    }
    return true;
}

// Filters out colliders and objects below the bullet's own transform, which its rays can cross
// because they start or end at the bullet.
bool Ovik_Bullet::isSelf(const eng::RaycastHit& h) const {
    const eng::Transform& me = transform();
    if (h.collider && h.collider->transform().isChildOf(me)) return true;
    eng::Object* o = h.object();
    return o && o->transform().isChildOf(me);
}

void Ovik_Bullet::drawRay(const Vec3& origin, const Vec3& direction, float length) {
    // With no line template named, no ray is drawn.
    if (lineRenderer.empty()) return;
    eng::Object* line = eng::Templates::spawn(lineRenderer, origin, math::identity());
    if (!line) return;
    if (auto* lr = line->getComponentInChildren<eng::LineRenderer>(true))
        lr->setPositions({origin, origin + direction * length});
    line->setName(fmt::format("laser {} direction ({:.1f}, {:.1f}, {:.1f})", length, direction.x, direction.y,
                              direction.z));
    scene().destroy(*line, kDebugLineSeconds);
}

// Casts one ray, keeps the new and acceptable hits, and processes them from near to far. Returns
// whether any hit was processed, which onStart uses to skip the look ahead.
bool Ovik_Bullet::HitTest(bool start) {
    Vec3 origin, direction;
    float length;
    if (start) {
        origin = initialPosition;
        direction = math::normalized(initialDirection);
        length = std::max(FirstRaylength, kMinRayLength);
    } else {
        // Along the stretch actually flown since the last step: homing may have just turned the velocity
        // round (a target passed), and a ray along the new velocity would test the wrong side of the bullet.
        direction = math::normalized(transform().position() - latestPosition);
        // The bullet has not moved since the last step, so its velocity gives the direction.
        if (direction == Vec3(0))
            if (eng::Rigidbody* rb = rigidbody.get()) direction = math::normalized(rb->velocity());
        length = std::max(runningmMagnitude, kMinRayLength);
        // The ray ends at the bullet and reaches back over its path. After 15.8 units of flight it
        // starts 15.8 behind; after 0.5 it starts 2 behind and overlaps the stretch tested before.
        origin = transform().position() - direction * length;
    }
    if (direction == Vec3(0)) return false; // no line of travel to test

    drawRay(origin, direction, length);

    const std::vector<eng::RaycastHit> hits =
        eng::Physics::raycastAll(origin, direction, length, kHitTestLayers);
    std::vector<Kept> kept;
    for (size_t i = 0; i < hits.size(); ++i) {
        const eng::RaycastHit& h = hits[i];
        if (!h.collider) continue;
        // Keeps points within 60 degrees of the firing direction, seen from the spawn position,
        // since cos 60° is 0.5. Things behind or beside the muzzle are dropped before they can be
        // startled.
        if (glm::dot(math::normalized(h.point - initialPosition), initialDirection) <= 0.5f) continue;
        if (!tagAccepted(*h.collider)) continue;
        if (isSelf(h)) continue;
        const bool seen =
            std::any_of(hittedList.begin(), hittedList.end(),
                        [&](const eng::Ref<eng::Collider>& r) { return r.get() == h.collider; });
        if (seen) continue;
        // Each collider is taken once per bullet, which stops overlapping rays from hitting it
        // twice. It is listed even if the layer or the hit limit keeps it from being processed
        // below.
        hittedList.emplace_back(h.collider);
        kept.push_back({i, math::magnitude(h.point - initialPosition), h.collider->object().name()});
    }
    // Nearest first, so that the hit limit and the single scoring hit go to what the bullet met
    // first. Distances are taken from the spawn position, not from the ray's origin.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Kept& a, const Kept& b) { return a.distance < b.distance; });

    bool processed = false;
    for (const Kept& k : kept) {
        // The count carries over from earlier steps: with a limit of 3 and two hits so far, one
        // more is processed.
        if (hitcount >= HitCountMax) break;
        const eng::RaycastHit& h = hits[k.index];
        eng::Object* struck = h.object();
        // A hit skipped here does not use up the hit limit.
        if (!struck || struck->layer() == kSkippedLayer) continue;
        processed = true;
        processHit(h, direction, start);
    }

    // The physics step stops testing once `destroyed` is set, so this is not repeated by later
    // steps.
    if (destroyed) {
        if (ActionPreset* p = preset()) p->OnBulletDestroy();
        scene().destroy(object(), DestroyDuration);
    }
    return processed;
}

// Any tag other than "head" and "body" scores as a leg; processHit passes just those two and the
// two leg tags.
void Ovik_Bullet::awardZone(const std::string& tag, const std::string& rootName) {
    PointsManager* points = PointsManager::Instance;
    if (!points) return;
    if (tag == "head")
        points->HeadShootPoints(rootName);
    else if (tag == "body")
        points->BodyShootPoints(rootName);
    else
        points->LegShootPoints(rootName);
}

// Applies one hit in a fixed order: flags, push, score, effects, handler, messages, then the hit
// count. The caller has checked that the hit has an object and a collider.
void Ovik_Bullet::processHit(const eng::RaycastHit& h, const Vec3& direction, bool start) {
    eng::Object& struck = *h.object();
    eng::Collider& collider = *h.collider;
    // The two flags do different work: `firsthited` silences the camera callbacks, while `hited`
    // ends the look ahead in flight.
    if (start)
        firsthited = true;
    else
        hited = true;
    // Homing ends with the first processed hit, whatever was struck.
    targetLocked = nullptr;

    if (eng::Rigidbody* body = h.rigidbody)
        body->addForce(direction * float(HitForce), eng::ForceMode::Force);

    // Only the first processed hit of a bullet can score and reach a handler.
    Ovik_BulletHiter* handler = nullptr;
    if (!hitOnce) {
        const std::string& tag = struck.tag();
        if (tag == "head" || tag == "body" || tag == "FrontLeg" || tag == "BackLeg") {
            eng::Object& root = collider.transform().root().object();
            awardZone(tag, root.name());
            handler = root.getComponent<Ovik_BulletHiter>();
        }
        // Used up by the first processed hit even if its tag is not a zone, so a bullet that goes
        // through a fence first scores nothing on the animal behind it.
        hitOnce = true;
    }

    const eng::Quat struckRotation = struck.transform().rotation();
    eng::Object* impact = nullptr;
    eng::Object* trail = nullptr;
    float impactLife = kOwnImpactSeconds, trailLife = 0.f;
    // A handler's effects replace the bullet's own: if its ParticleHit is empty, no impact effect
    // appears at all.
    if (handler) {
        if (!handler->ParticleHit.empty())
            impact = eng::Templates::spawn(handler->ParticleHit, h.point, struckRotation);
        if (!handler->ParticleFlow.empty())
            trail = eng::Templates::spawn(handler->ParticleFlow, transform().position(), struckRotation,
                                          &object());
        impactLife = handler->ParticleLifeTime;
        trailLife = handler->ParticleParticleFlowLifeTime;
        if (ActionPreset* p = preset(); p && !firsthited) p->TargetHited(*this, *handler, h.point);
        // Comes after the spawns and the camera call because the handler may destroy the bullet
        // component, as Hit_Body and Hit_Wound do.
        handler->OnHit(h, *this);
    } else if (!ParticleHit.empty()) {
        impact = eng::Templates::spawn(ParticleHit, h.point, struckRotation);
    }

    // Sent for each processed hit, not just the scoring one. The damage message climbs from the
    // struck collider, the other one from the bullet itself.
    if (!DamageMethodName.empty())
        collider.object().sendMessageUpwards(eng::MethodName(DamageMethodName), float(Damage));
    if (!DoHitMethodName.empty()) object().sendMessageUpwards(eng::MethodName(DoHitMethodName));

    if (impact) {
        // Turns the effect to face out of the surface. A zero normal gives no direction, so the
        // struck object's rotation stays.
        if (h.normal != Vec3(0)) impact->transform().setRotation(math::lookRotation(h.normal));
        if (ParticleSticky) impact->transform().setParent(&collider.transform(), true);
        // A negative lifetime counts as 0 and a non-finite one as 3 seconds; for the trail below,
        // both become 0.
        scene().destroy(*impact, std::isfinite(impactLife) ? std::max(impactLife, 0.f) : kOwnImpactSeconds);
    }
    if (trail) scene().destroy(*trail, std::isfinite(trailLife) ? std::max(trailLife, 0.f) : 0.f);

    ++hitcount;
    // Any one of the three ends the bullet: the hit flag, the limit, or a collider tag listed in
    // DestroyerTag.
    if (DestroyWhenHit || hitcount >= HitCountMax || contains(DestroyerTag, collider.object().tag()))
        destroyed = true;
}

// Reports every handler on the straight line ahead to the preset, not just the nearest. The ray
// has no layer mask, and startle colliders along its whole length are set off too.
void Ovik_Bullet::FirstDetection() {
    const Vec3 forward = transform().forward();
    for (const eng::RaycastHit& h :
         eng::Physics::raycastAll(transform().position(), forward, DetectorLength)) {
        if (!h.collider || !tagAccepted(*h.collider) || isSelf(h)) continue;
        Ovik_BulletHiter* handler = handlerOf(h);
        if (!handler) continue;
        if (ActionPreset* p = preset(); p && !firsthited) p->FirstDetected(*this, *handler, h.point);
    }
}

// Reports one target to the preset during the flight. After that, or without a preset, the ray is
// still cast until a hit, and goes on startling animals ahead.
void Ovik_Bullet::RunningDetection() {
    const Vec3 forward = transform().forward();
    for (const eng::RaycastHit& h :
         eng::Physics::raycastAll(transform().position(), forward, RunningRaylength)) {
        if (!h.collider || !tagAccepted(*h.collider) || isSelf(h)) continue;
        Ovik_BulletHiter* handler = handlerOf(h);
        if (!handler) continue;
        ActionPreset* p = preset();
        if (p && !firsthited && !targetdetected) {
            p->TargetDetected(*this, *handler, h.point);
            targetdetected = true;
            targetLocked = nullptr; // homing ends once the camera has the target in view
        }
    }
}

// Steps the arc in advance to find a target and lock on to it. With a preset the search ends at
// the first handler found; without one it runs to the end, and the last handler found stays
// locked.
void Ovik_Bullet::TrajectoryPrediction() {
    const Vec3 g = eng::Physics::gravity();
    Vec3 v = initialVelocity;
    const float speed = math::magnitude(initialVelocity);
    if (speed <= 0.f) return;
    // At 790 units/s a step is about 0.00127 s, so DetectorLength 2000 means 2000 steps and
    // roughly 2000 units of path.
    const float dt = 1.f / speed; // about one unit of path per step
    Vec3 p = initialPosition;
    int n = int(DetectorLength);
    if (n > kMaxPredictionSteps) {
        eng::Log::warningf("Ovik_Bullet on '{}': DetectorLength {} cut to {} prediction steps",
                           object().name(), DetectorLength, kMaxPredictionSteps);
        n = kMaxPredictionSteps;
    }
    for (int i = 1; i <= n; ++i) {
        // Uses the velocity from the start of the step, so it must come before the update of v.
        // Wind enters through v and first shifts the position one step later.
        const Vec3 next = p + v * dt + 0.5f * g * dt * dt;
        v += g * dt + WindSpeed * dt;
        for (const eng::RaycastHit& h : eng::Physics::raycastAll(p, next - p, 1.f)) {
            Ovik_BulletHiter* handler = handlerOf(h);
            if (!handler) continue;
            eng::Object& target = *h.object();
            targetLocked = &target;
            // Keeps the point that was struck relative to the target, so homing follows that
            // point, not the object's origin, when the animal moves.
            targetLockedOffset = h.point - target.transform().position();
            if (preset() && !firsthited) {
                eng::Behaviour* follow = camFollowPreset.get();
                // For a head the follow preset takes over. It gets its own Shoot call first, as
                // the earlier preset did in onCreate, and then the detection call below.
                if (target.compareTag("head") && follow && dynamic_cast<ActionPreset*>(follow)) {
                    actionPreset = follow;
                    preset()->Shoot(object());
                }
                if (ActionPreset* inCharge = preset()) inCharge->FirstDetected(*this, *handler, h.point);
                return;
            }
        }
        p = next;
    }
}
