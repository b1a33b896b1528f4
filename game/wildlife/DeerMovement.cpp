#include "game/wildlife/DeerMovement.h"

#include "game/utilities/ClipFader.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/Physics.h"
#include "game/rifle/Gun.h"
#include "game/wildlife/WaypointGroup.h"

#include <algorithm>
#include <cmath>

using eng::Vec3;
namespace math = eng::math;

namespace {

bool sanitize(float& v, const char* name, const std::string& owner, float fallback) {
    if (std::isfinite(v)) return true;
    eng::Log::errorf("DeerMovement on '{}': {} is not a finite number; using {}", owner, name, fallback);
    v = fallback;
    return false;
}

} // namespace

void DeerMovement::onStart() {
    const std::string& me = object().name();
    sanitize(GravityMult, "GravityMult", me, 1.f);
    sanitize(Slip, "Slip", me, 10.f);
    sanitize(moveSpeed, "moveSpeed", me, 0.f);
    sanitize(runSpeed, "runSpeed", me, 0.f);
    sanitize(minDist, "minDist", me, 0.f);
    sanitize(DistanceToGround, "DistanceToGround", me, 0.1f);
    sanitize(CameraRotateSpeed, "CameraRotateSpeed", me, 5.f);

    characterController = getComponent<eng::CharacterController>();
    if (!characterController)
        eng::Log::errorf("DeerMovement on '{}' has no character controller: it cannot move", me);
    animation_ = getComponentInChildren<eng::Animation>(true);
    waypointGroup = scene().findObjectOfType<WaypointGroup>();
    pickWaypoint();
    once = false;
    if (eng::Object* rig = CameraHolderPersonal.get()) rig->transform().setParent(nullptr, true);
}

void DeerMovement::pickWaypoint() {
    WaypointGroup* group = waypointGroup.get();
    if (!group) {
        group = scene().findObjectOfType<WaypointGroup>();
        waypointGroup = group;
    }
    // Destroyed waypoints are skipped, so a damaged group still serves its live points.
    std::vector<eng::Object*> live;
    if (group)
        for (const auto& ref : group->points())
            if (eng::Object* p = ref.get()) live.push_back(p);
    if (live.empty()) {
        if (!warnedWaypoints_)
            eng::Log::errorf("DeerMovement on '{}': no active waypoint group with waypoints; it stands idle",
                             object().name());
        warnedWaypoints_ = true;
        currWayPoint = nullptr;
        return;
    }
    eng::Object* p = live[size_t(eng::Random::range(0, int(live.size())))];
    currWayPoint = &p->transform();
}

void DeerMovement::replan() {
    pickWaypoint();
    timethink = eng::Random::range(100, 500);
    state = running ? 0 : eng::Random::range(0, 2);
}

void DeerMovement::plan() {
    if (timethink <= 0) {
        replan();
        return;
    }
    --timethink;
    const eng::Transform* t = currWayPoint.get();
    if (t && math::magnitude(t->position() - transform().position()) <= minDist) timethink = 0;
    // A runner drops the waypoint it was given at start, and a startled walker re-plans as a runner.
    if (running && !once) {
        timethink = 0;
        once = true;
    }
}

void DeerMovement::turnCameraRig(float dt) {
    eng::Object* rig = CameraHolderPersonal.get();
    if (!rig) return;
    rig->transform().rotate(Vec3(0, CameraRotateSpeed * dt, 0), eng::Space::Self);
    rig->transform().setPosition(transform().position());
}

void DeerMovement::crossFadeTo(const std::string& clip) {
    fader_.fadeTo(animation_.get(), clip, 0.3f, object(), "DeerMovement");
}

void DeerMovement::headAndAnimate(float dt) {
    eng::Transform* t = state == 0 ? currWayPoint.get() : nullptr;
    if (!t) {
        crossFadeTo(IdlePose1);
        moveDirection = Vec3(0);
        return;
    }
    crossFadeTo(running ? RunPose : walkPose);
    const Vec3 d = math::normalized(t->position() - transform().position());
    if (d != Vec3(0)) {
        const eng::Quat facing = math::lookRotation(d);
        transform().setRotation(math::nlerp(transform().rotation(), facing, std::min(1.f, 5.f * dt)));
    }
    moveDirection += (d - moveDirection) * std::min(1.f, Slip * dt);
}

bool DeerMovement::GroundCheck() {
    eng::Object& root = transform().root().object();
    eng::CharacterController* cc = characterController.get();
    eng::Collider* col = cc && &cc->object() == &root ? cc : root.getComponent<eng::Collider>();
    if (!col) return false;
    if (cc && cc->isGrounded()) return true;
    const Vec3 from = col == cc ? cc->capsuleCenter() : col->bounds().center();
    // The animal's own colliders (body capsule, startle zone) would always answer a ray from inside it.
    for (const eng::RaycastHit& h : eng::Physics::raycastAll(from, Vec3(0, -1, 0), DistanceToGround + 0.1f))
        if (h.collider && !h.collider->transform().isChildOf(root.transform())) return true;
    return false;
}

// A controller on the ground asked only to press down stays where it is, so the sweeps are skipped; a short
// ray makes sure the ground is still there (it may have gone since the last move).
bool DeerMovement::standsOnGround(const eng::CharacterController& cc, const Vec3& walk) const {
    if (walk != Vec3(0) || fallvelocity > 0.f || !cc.isGrounded()) return false;
    const eng::Transform& root = cc.transform().root();
    const float reach = cc.height() * 0.5f * std::abs(cc.transform().lossyScale().y) + cc.skinWidth() + 0.05f;
    for (const eng::RaycastHit& h : eng::Physics::raycastAll(cc.capsuleCenter(), Vec3(0, -1, 0), reach))
        if (h.collider && !h.collider->isTrigger() && !h.collider->transform().isChildOf(root)) return true;
    return false;
}

void DeerMovement::onEnable() { fader_.reset(); }

void DeerMovement::onFrame() {
    const float dt = eng::Time::deltaTime();
    turnCameraRig(dt);
    if (Gun::isSlowMoTrue) {
        eng::Log::info("isdlowmoworking");
        moveSpeed = 0.f;
    }
    plan();
    isGrounded = GroundCheck();
    headAndAnimate(dt);
    moveDirection.y = fallvelocity;

    float speed = running ? runSpeed : moveSpeed;
    if (!std::isfinite(speed) || !std::isfinite(fallvelocity) || !math::isFinite(moveDirection)) {
        if (!warnedValues_)
            eng::Log::errorf("DeerMovement on '{}': non-finite speed or heading; it stops", object().name());
        warnedValues_ = true;
        speed = 0.f;
        fallvelocity = 0.f;
        moveDirection = Vec3(0);
    }
    if (eng::CharacterController* cc = characterController.get()) {
        cc->setSlopeLimit(running ? kRunSlopeLimit : kWalkSlopeLimit);
        // The heading is scaled by the speed; the fall is already in units/s, so it is not.
        const Vec3 walk = Vec3(moveDirection.x * speed, 0.f, moveDirection.z * speed) * dt;
        if (!standsOnGround(*cc, walk))
            cc->move(walk + Vec3(0.f, fallvelocity * dt, 0.f));
        else
            cc->holdStill(); // a standing animal reports no speed, so nothing leads it by its last walk
    }
    if (!isGrounded) fallvelocity -= kGravity * GravityMult * dt;
    if (!isGrounded && fallvelocity < -kGravity * GravityMult * kFallBeforeRescue) rescueFromUnderground();
}

// The capsule can slip through the ground's mesh at a sharp fold; an animal falling with ground above it is
// put back on that ground instead of falling for the rest of the level, out of reach and out of sight.
void DeerMovement::rescueFromUnderground() {
    const eng::Transform& root = transform().root();
    const Vec3 feet = transform().position();
    const Vec3 above = feet + Vec3(0, kRescueReach, 0);
    for (const eng::RaycastHit& h : eng::Physics::raycastAll(above, Vec3(0, -1, 0), kRescueReach)) {
        if (!h.collider || h.collider->isTrigger() || h.collider->transform().isChildOf(root)) continue;
        if (h.point.y <= feet.y) continue;
        eng::Log::warningf("DeerMovement on '{}' fell through the ground at ({:.1f}, {:.1f}); put back on it",
                           object().name(), feet.x, feet.z);
        transform().setPosition(Vec3(feet.x, h.point.y + 0.05f, feet.z));
        fallvelocity = 0.f;
        return;
    }
}

void DeerMovement::onControllerHit(const eng::ControllerHit& hit) {
    if (!running && hit.object && hit.object->compareTag("Enivorment")) state = 1;
}
