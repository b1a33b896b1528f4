#include "game/rifle/bulletRotation.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/PointsManager.h"
#include "game/rifle/FallingPiece.h"
#include "game/rifle/Gun.h"
#include "game/rifle/camerSlowMo.h"
#include "game/wildlife/DamageManager.h"

#include <cmath>

using eng::Vec3;

namespace {
constexpr float kSpinPerFrame = 500.f; // degrees per frame at time scale 1
constexpr float kImpactTimeScale = 0.4f;
constexpr float kSkipReach = 2000.f;    // how far ahead a skipped flight looks for what it would strike
constexpr float kEndStepFactor = 0.03f; // step length per unit of time scale after the cinematic
constexpr float kDelay1After = 0.65f, kDelayAfter = 0.2f, kRemoveAfterDelay = 2.f;
constexpr float kSkin = 0.05f; // beyond the step's travel: about the round's own radius

enum class Struck { Head, Body, Leg, Finish, Other };

Struck classify(eng::Name tag) {
    static const eng::Name head("head"), body("body"), front("FrontLeg"), back("BackLeg"), finish("Finish");
    if (tag == head) return Struck::Head;
    if (tag == body) return Struck::Body;
    if (tag == front || tag == back) return Struck::Leg;
    if (tag == finish) return Struck::Finish;
    return Struck::Other;
}

// A sabot piece let go peels off sideways (`side`), keeps part of the round's speed and falls away.
void release(const eng::Ref<eng::Object>& piece, const Vec3& roundVelocity, const Vec3& side) {
    eng::Object* o = piece.get();
    if (!o || !o->transform().parent()) return;
    o->transform().setParent(nullptr, true);
    auto& fall = o->addComponent<FallingPiece>();
    fall.velocity = roundVelocity * 0.3f + side * 3.f;
    fall.spin = Vec3(0, 0, side.x >= 0.f ? -720.f : 720.f) + Vec3(400.f, 0, 0);
}

double gameNow() { return eng::Engine::get().time().time; }
} // namespace

const eng::MethodTable& bulletRotation::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::AnimationFunction, &bulletRotation::AnimationFunction);
        m.add(Calls::Delay1, &bulletRotation::Delay1);
        m.add(Calls::Delay, &bulletRotation::Delay);
        return m;
    }();
    return t;
}

void bulletRotation::onCreate() {
    insctance = this;
    rigid = getComponent<eng::Rigidbody>();
    if (!rigid)
        eng::Log::warningf("bulletRotation on '{}': no rigid body; the bullet won't be pushed",
                           object().name());
    eng::Transform* model = transform().child(0);
    eng::Transform* camera = transform().child(2);
    if (!model || !camera)
        eng::Log::warningf(
            "bulletRotation on '{}': expected the bullet model as child 0 and the camera as child 2",
            object().name());
    bullet = model ? &model->object() : nullptr;
    MycameraPos = camera ? &camera->object() : nullptr;
    camerSlowMo::resetTimeScaleNotes();
    startRoutine(noteShot(), "noteShot");
}

eng::Routine bulletRotation::noteShot() {
    // The rifle stops time right after spawning the bullet; by the end of this frame it has.
    co_await eng::endOfFrame();
    camerSlowMo::noteTimeScale("the shot");
}

eng::Routine bulletRotation::showAfter(eng::Ref<eng::Object> target, float realSeconds, bool hideFirst) {
    if (hideFirst)
        if (eng::Object* o = target.get()) o->setActive(false);
    co_await eng::waitRealSeconds(realSeconds);
    if (eng::Object* o = target.get()) o->setActive(true);
}

void bulletRotation::onEnable() {
    if (eng::Object* vfx = goMuzzleVfx.get(); vfx && ShowMuzzleVfx) {
        vfx->setActive(false);
        // Left in the world, the effect stays at the muzzle while the bullet flies on.
        if (UnparentMuzzleVfx) vfx->transform().setParent(nullptr, true);
        if (muzzleVfxActivationDelay > 0.f)
            startRoutine(showAfter(vfx, muzzleVfxActivationDelay, false), "muzzleVfx");
        else
            vfx->setActive(true);
    }
    if (eng::Object* body = goBulletBody.get()) {
        if (bulletBodyActivationDelay > 0.f)
            startRoutine(showAfter(body, bulletBodyActivationDelay, true), "bulletBody");
        else
            body->setActive(true);
    }
}

void bulletRotation::onPhysicsStep() {
    if (object().isDestroying()) return;
    const Vec3 forward = transform().forward();
    if (eng::Rigidbody* body = rigid.get()) {
        if (std::isfinite(BulletShootForce)) {
            body->addForce(forward * BulletShootForce);
        } else if (!warnedForce_) {
            eng::Log::errorf("bulletRotation on '{}': BulletShootForce {} isn't a number; no push",
                             object().name(), BulletShootForce);
            warnedForce_ = true;
        }
    }
    // Triggers count: an animal's startle zone lets the camera go a few metres short, with the animal in
    // view.
    if (!once && eng::Physics::raycast(transform().position(), forward, ray_hit, kLookAhead)) {
        once = true;
        eng::Object* ahead = ray_hit.object();
        eng::Log::infof("Bullet camera released {:.1f} m short of '{}'", ray_hit.distance,
                        ahead ? ahead->transform().root().object().name() : std::string("?"));
        camerSlowMo::uni();
    }
    sweep(forward);
}

void bulletRotation::onFrame() {
    if (camerSlowMo::firstbool || camerSlowMo::secondbool) {
        const eng::Rigidbody* body = rigid.get();
        const Vec3 v = body ? body->velocity() : Vec3(0);
        if (camerSlowMo::firstbool) release(bulletpart1, v, -transform().right());
        if (camerSlowMo::secondbool) release(bulletpart2, v, transform().right());
    }
    if (eng::Object* model = bullet.get())
        model->transform().rotate(Vec3(0, 0, eng::Time::timeScale() * kSpinPerFrame), eng::Space::Self);
}

void bulletRotation::onContactEnter(const eng::Collision& collision) {
    eng::Object* other = collision.collider ? &collision.collider->object() : collision.object;
    if (other) strike(*other, transform().position());
}

void bulletRotation::sweep(const Vec3& forward) {
    // Fast and small, the round can pass a thin zone between two steps without ever touching it: what lies on
    // this step's path counts as touched.
    eng::Rigidbody* body = rigid.get();
    if (!body) return;
    const float dt = eng::Time::deltaTime();
    Vec3 v = body->velocity();
    if (std::isfinite(BulletShootForce) && body->mass() > 0.f)
        v += forward * (BulletShootForce / body->mass() * dt);
    const float travel = glm::length(v) * dt;
    if (!std::isfinite(travel) || travel <= 0.f) return;
    const uint32_t mask =
        eng::Physics::collisionMask(object().layer()) & ~eng::Physics::layerBit(object().layer());
    eng::RaycastHit hit;
    if (eng::Physics::raycast(transform().position(), v, hit, travel + kSkin, mask,
                              eng::QueryTriggers::Ignore))
        if (hit.collider) strike(hit.collider->object(), hit.point);
}

void bulletRotation::strike(eng::Object& other, const Vec3& at) {
    if (object().isDestroying()) return; // one impact per bullet, however many colliders it touches in a step
    const Struck struck = classify(other.tagName());
    if (struck == Struck::Other) return;

    if (struck == Struck::Finish) {
        Gun::isSlowMoTrue = false;
        Gun::EndSlowMobullet = false;
        eng::Log::info("cloide");
        camerSlowMo::noteTimeScale("the slow bullet ended at a finish");
        endFlight();
        scene().destroy(object());
        return;
    }

    eng::Object& animal = other.transform().root().object();
    eng::Log::infof("Slow bullet struck the {} of '{}'", other.tag(), animal.name());
    if (PointsManager* points = PointsManager::Instance) {
        if (struck == Struck::Head) points->HeadShootPoints("");
        if (struck == Struck::Body) points->BodyShootPoints("");
        if (struck == Struck::Leg) points->LegShootPoints("");
    } else {
        eng::Log::warning("bulletRotation: no scoring component in the scene; the hit scores nothing");
    }
    if (auto* health = animal.getComponent<DamageManager>()) {
        health->hp = 0; // it dies in its next frame
        camerSlowMo::cinematicPlayed = true;
    }
    // The round rests where it struck for the frame it has left.
    transform().setPosition(at);
    if (eng::Rigidbody* body = rigid.get()) body->setVelocity(Vec3(0));
    if (!blood.empty()) eng::Templates::spawn(blood, at, eng::math::identity());
    endFlight();
    scene().destroy(object());
    Gun::EndSlowMobullet = false;
    eng::Time::setTimeScale(kImpactTimeScale);
    camerSlowMo::noteTimeScale("impact");
}

void bulletRotation::finishNow() {
    if (object().isDestroying()) return;
    const uint32_t mask =
        eng::Physics::collisionMask(object().layer()) & ~eng::Physics::layerBit(object().layer());
    std::vector<eng::RaycastHit> hits = eng::Physics::raycastAll(
        transform().position(), transform().forward(), kSkipReach, mask, eng::QueryTriggers::Ignore);
    eng::Physics::sortByDistance(hits);
    for (const eng::RaycastHit& h : hits) {
        if (!h.collider || classify(h.collider->object().tagName()) == Struck::Other) continue;
        strike(h.collider->object(), h.point);
        return;
    }
    Gun::isSlowMoTrue = false;
    Gun::EndSlowMobullet = false;
    endFlight();
    scene().destroy(object());
}

void bulletRotation::endFlight() {
    eng::Object* camera = MycameraPos.get();
    if (!camera) return;
    // A bullet that grazes a zone past its look-ahead ray would take the camera, and with it the clip's
    // "stop", down with it: let the camera go here too so the cinematic can end.
    if (camera->transform().isChildOf(transform())) {
        if (camerSlowMo::cam.get() == camera)
            camerSlowMo::uni();
        else
            camera->transform().setParent(nullptr, true);
    }
    // "stop" already ran: the camera outlives the bullet, so it brings time back instead.
    if (followUpsPending_)
        if (auto* slowMo = camera->getComponent<camerSlowMo>()) {
            slowMo->schedule(camerSlowMo::Calls::Delay, float(std::max(0.0, followUpsDue_ - gameNow())));
            followUpsPending_ = false;
        }
}

void bulletRotation::endSlowMotion(eng::Object* cameraPos) {
    Gun::EndSlowMobullet = true;
    if (cameraPos)
        if (auto* clip = cameraPos->getComponent<eng::Animation>()) clip->setEnabled(false);
    const float scale = eng::Time::timeScale() > 1.f ? 1.f : 0.5f;
    eng::Time::setTimeScale(scale);
    eng::Time::setFixedDeltaTime(scale * kEndStepFactor);
    camerSlowMo::noteTimeScale("end of the cinematic");
}

void bulletRotation::AnimationFunction() {
    endSlowMotion(MycameraPos.get());
    schedule(Calls::Delay1, kDelay1After);
    followUpsPending_ = true;
    followUpsDue_ = gameNow() + kDelay1After + kDelayAfter;
}

void bulletRotation::Delay1() { schedule(Calls::Delay, kDelayAfter); }

void bulletRotation::Delay() {
    followUpsPending_ = false;
    // A pause or outcome panel that stopped time in this same frame keeps it stopped.
    if (eng::Time::timeScale() > 0.f) eng::Time::setTimeScale(1.f);
    camerSlowMo::noteTimeScale("the cinematic is over");
    scene().destroy(object(), kRemoveAfterDelay);
    if (eng::Object* camera = MycameraPos.get())
        if (auto* slowMo = camera->getComponent<camerSlowMo>()) slowMo->endCinematic();
}
