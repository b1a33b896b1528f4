/*
 * Runs the bullet cinematic in three parts. Presets ask for a view, a place or a time scale
 * through the setters; onFrame eases the time scale and ends the action by the real-time clock, so
 * slow motion does not stretch its own length; onPhysicsStep moves and aims the camera.
 * CameraActive and CameraRestore form a pair guarded by cameraTemp. After a skip, skipped_ blocks
 * new actions and time requests until GetPresets hands out the next preset.
 */
#include "game/rifle/Ovik_ActionCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/rifle/Ovik_ActionPreset.h"
#include "game/wildlife/Ovik_BulletHiter.h"

#include <algorithm>

using eng::Vec3;
namespace math = eng::math;

namespace {

constexpr float kMinCastDistance = 0.01f;
constexpr float kFloorRay = 1.f;
constexpr float kFloorLift = 1.f;

} // namespace

float Ovik_ActionCamera::now() { return eng::Time::realtimeSinceStartup(); }

Ovik_Bullet::ActionPreset* Ovik_ActionCamera::GetPresets() {
    if (!HandOutPresets || ActionPresets.empty()) return nullptr;
    skipped_ = false;
    const int count = int(ActionPresets.size());
    // Entry 0 is never drawn; a one-entry list can only hand out that entry.
    const int r = count > 1 ? eng::Random::range(1, count) : 0;
    // PresetIndex counts only with RandomIndex off and within the list; otherwise the draw stands.
    // With four presets, an index of 4 falls back to a draw from 1 to 3.
    const int pick = !RandomIndex && PresetIndex >= 0 && PresetIndex < count ? PresetIndex : r;
    return ActionPresets[size_t(pick)].get();
}

// A call during a running action restarts its clock with the new duration; the view is not taken a
// second time.
void Ovik_ActionCamera::ActionBullet(float actionduration) {
    if (skipped_) return;
    TimeDuration = actionduration;
    timeTemp = now();
    CollisionEnabled = true;
    setTarget();
}

void Ovik_ActionCamera::setTarget() {
    InAction = true;
    // Must come first: it switches off every camera and the listeners beside them, this object's
    // own included, which the next lines switch back on.
    CameraActive();
    if (eng::Camera* own = MainCamera.get()) own->setEnabled(true);
    if (auto* listener = getComponent<eng::AudioListener>()) listener->setEnabled(true);
}

// Only sets the target and starts the clock; onFrame does the easing and ends the slow motion.
void Ovik_ActionCamera::Slowmotion(float timescale, float slowduration) {
    if (skipped_) return;
    timeScaleTarget = timescale;
    timeSetByASK = true;
    SlowTimeDuration = slowduration;
    slowtimeTemp = now();
}

void Ovik_ActionCamera::SlowmotionOnce(float timescale, float slowduration) {
    // Repeating the same scale does not restart the clock, so repeated calls cannot prolong the
    // slow motion.
    if (timeScaleTarget != timescale) Slowmotion(timescale, slowduration);
}

void Ovik_ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    if (skipped_) return;
    Slowmotion(timescale, slowduration);
    eng::Time::setTimeScale(timescale);
}

void Ovik_ActionCamera::TimeSet(float scale) {
    if (skipped_) return;
    timeSetByASK = true;
    timeScaleTarget = scale;
}

void Ovik_ActionCamera::TimeSetNow(float scale) {
    if (skipped_) return;
    TimeSet(scale);
    eng::Time::setTimeScale(scale);
}

void Ovik_ActionCamera::SetLookAtPosition(const Vec3& position) {
    lookAtPosition = position;
    // Otherwise onPhysicsStep would overwrite the fixed point with the object's position.
    ObjectLookAt = nullptr;
}

void Ovik_ActionCamera::SetFOV(float target, bool blend) {
    FOVTarget = target;
    if (!blend)
        if (auto* c = getComponent<eng::Camera>()) c->setFieldOfView(target);
}

void Ovik_ActionCamera::SetPosition(const Vec3& position, bool blend) {
    cameraPosition = position;
    if (!blend) transform().setPosition(position);
}

void Ovik_ActionCamera::SetPositionDistance(const Vec3& position, bool blend) {
    lengthCast = Length * LengthMult;
    // The offset is scaled by the distance too: with a length of 15, an offset of 0.1 upwards
    // raises the camera by 1.5. The Follow step in onPhysicsStep adds the same offset unscaled.
    cameraPosition = position + (-transform().forward() + CameraOffset) * lengthCast;
    if (!blend) transform().setPosition(cameraPosition);
}

void Ovik_ActionCamera::ResetFOV() { FOVTarget = fovTemp; }

// onFrame calls this on every frame past the deadline, so it has to be harmless when nothing is
// running. It leaves the time scale alone; callers that want time back must ask for it.
void Ovik_ActionCamera::ClearTarget() {
    Follow = InAction = Detected = HitTarget = false;
    ObjectLookAt = nullptr;
    LengthMult = 1.f;
    lengthCast = 0.f;
    LookAtOffset = CameraOffset = Vec3(0);
    FOVTarget = fovTemp;
    CameraRestore();
}

void Ovik_ActionCamera::CameraActive() {
    // Taking the view twice would record the cameras this already switched off as their original
    // state.
    if (cameraTemp) return;
    eng::Log::infof("Action camera takes the view ({} s)", TimeDuration);
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    // Inactive objects' cameras too: switching this object off must not change the count it hands back to.
    for (eng::Camera* c : scene().findObjectsOfType<eng::Camera>(true)) {
        cams.emplace_back(c);
        cameraEnabledTemp.push_back(c->enabled());
        auto* listener = c->object().getComponent<eng::AudioListener>();
        audiolistenerEnabledTemp.push_back(listener && listener->enabled());
        c->setEnabled(false);
        if (listener) listener->setEnabled(false);
    }
    hidden_.clear();
    // Only overlays that are on now are noted, so one that was already off stays off when the view
    // is handed back.
    for (auto& ref : HideWhileFilming)
        if (eng::Object* o = ref.get(); o && o->activeSelf()) {
            o->setActive(false);
            hidden_.push_back(ref);
        }
    cameraTemp = true;
}

void Ovik_ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    eng::Log::info("Action camera hands the view back");
    // Done before the camera count is compared, so the overlays return even when the camera states
    // cannot.
    for (auto& ref : hidden_)
        if (eng::Object* o = ref.get(); o && !o->isDestroying()) o->setActive(true);
    hidden_.clear();
    const std::vector<eng::Camera*> now = scene().findObjectsOfType<eng::Camera>(true);
    cams.assign(now.begin(), now.end());
    // Positions in the list are the only link to the remembered states: a changed count restores nothing.
    if (cams.empty() || cams.size() != cameraEnabledTemp.size()) return;
    for (size_t i = 0; i < cams.size(); ++i) {
        eng::Camera* c = cams[i].get();
        if (!c || c->object().isDestroying()) continue;
        c->setEnabled(cameraEnabledTemp[i]);
        if (auto* listener = c->object().getComponent<eng::AudioListener>())
            listener->setEnabled(audiolistenerEnabledTemp[i]);
    }
}

Vec3 Ovik_ActionCamera::Direction(const Vec3& point1, const Vec3& point2) {
    return math::normalized(point1 - point2);
}

void Ovik_ActionCamera::SkipAction() {
    ClearTarget();
    timeScaleTarget = 1.f;
    timeSetByASK = false;
    // Backdates both clocks by the longer duration so both are already over: with 2 s and 5 s at
    // time 100, both start at 95 and end by 100.
    slowtimeTemp = timeTemp = now() - std::max(SlowTimeDuration, TimeDuration);
    if (eng::Time::timeScale() > 0.f) eng::Time::setTimeScale(1.f); // a pause panel's stop stays
    eng::Time::setFixedDeltaTime(initialFixedTimeStep);
    skipped_ = true;
}

void Ovik_ActionCamera::onStart() {
    // Hands each preset this camera, so they need not search the scene for one.
    for (auto& ref : ActionPresets)
        if (Ovik_ActionPreset* p = ref.get()) p->Initialize(this);
    auto* own = getComponent<eng::Camera>();
    if (own) fovTemp = own->fieldOfView();
    // A target of 0 degrees would squeeze the view to nothing before the first release sets the rest value.
    if (FOVTarget <= 0.f) FOVTarget = fovTemp;
    MainCamera = own;
    initialFixedTimeStep = eng::Time::fixedDeltaTime();
    cameraPosition = transform().position();
}

void Ovik_ActionCamera::onDisable() {
    // Switched off mid-action (a panel, the special shot): the player's cameras must not stay dark.
    if (cameraTemp || InAction) ClearTarget();
}

void Ovik_ActionCamera::onFrame() {
    const float t = now();
    // When another system owns the time scale, it is touched only while a request made here is
    // pending.
    if (!(HaveAnotherTimeSytem && !timeSetByASK)) {
        const float scale = eng::Time::timeScale();
        // Closes half the gap each frame: from 1 towards 0.2 it goes 0.6, 0.4, 0.3. The fixed step
        // shrinks by the same factor, so physics stays as finely stepped in real time.
        const float next = scale + (timeScaleTarget - scale) * 0.5f;
        eng::Time::setTimeScale(next);
        eng::Time::setFixedDeltaTime(initialFixedTimeStep * eng::Time::timeScale());
        if (t >= slowtimeTemp + SlowTimeDuration) {
            timeScaleTarget = 1.f;
            timeSetByASK = false;
        }
    }
    if (t >= timeTemp + TimeDuration) ClearTarget();
    if (cameraTemp) {
        eng::Camera* own = MainCamera.get();
        // Cameras that other code switches on during the action go off again. This camera is in
        // the list as well, so it has to be left out.
        for (auto& ref : cams)
            if (eng::Camera* c = ref.get(); c && c != own && c->enabled()) c->setEnabled(false);
    }
    if (eng::Camera* own = MainCamera.get())
        if (eng::Light* spot = SpotLight.get()) spot->setEnabled(own->enabled());
}

// Moves with the wall result and distance of the previous step, then aims, then casts again for
// the next step. Changing this order changes which step's values the move uses.
void Ovik_ActionCamera::onPhysicsStep() {
    eng::Transform& me = transform();
    if (onWallCollision) {
        cameraPosition = lookAtPosition - me.forward() * lengthCast;
        me.setPosition(cameraPosition);
    } else {
        // The factor is clamped to 1, so a Damping of 1 or more, such as the default 10, jumps
        // straight to the wanted position; only values below 1 smooth the move.
        me.setPosition(math::lerp(me.position(), cameraPosition, math::clamp01(Damping)));
    }
    if (auto* c = getComponent<eng::Camera>()) {
        // The zoom slows with time: half the gap per step at scale 1, a tenth at 0.2, none at 0.
        const float f = math::clamp01(eng::Time::timeScale() * 0.5f);
        c->setFieldOfView(c->fieldOfView() + (FOVTarget - c->fieldOfView()) * f);
    }
    const Vec3 aim = lookAtPosition + LookAtOffset;
    // Looking at its own position would give no direction.
    if (aim != me.position()) me.lookAt(aim);
    if (eng::Object* o = ObjectLookAt.get()) lookAtPosition = o->transform().position();
    if (Follow) cameraPosition = lookAtPosition - me.forward() * lengthCast + CameraOffset;
    // Back to the full distance on each step; a wall found below shortens it again, so the camera
    // moves out once the wall is gone.
    lengthCast = Length * LengthMult;

    onWallCollision = false;
    const Vec3 from = lookAtPosition + LookAtOffset;
    // The inner max keeps the upper bound from falling below the lower one when Length is tiny. A
    // camera 20 away with Length 15 gives 15, and the ray runs 16 with the default ColliderOffset.
    const float d = math::clamp(math::magnitude(from - me.position()), kMinCastDistance,
                                std::max(Length, kMinCastDistance));
    if (InAction) {
        const uint32_t mask = eng::Physics::allLayersExcept({IgnoreCameraLayer});
        eng::RaycastHit hit;
        if (eng::Physics::raycast(from, -me.forward(), hit, d + ColliderOffset, mask)) {
            eng::Object* o = hit.collider ? &hit.collider->object() : nullptr;
            // Something a bullet can hit is what is being filmed, not a wall, so it must not pull
            // the camera in.
            const bool handler = hit.object() && hit.object()->getComponent<Ovik_BulletHiter>();
            if (o && o != &object() && o->layer() != IgnoreCameraLayer && !handler) {
                lengthCast = hit.distance;
                onWallCollision = true;
            }
        }
        if (eng::Physics::raycast(me.position(), Vec3(0, -1, 0), hit, kFloorRay, mask)) {
            eng::Object* o = hit.collider ? &hit.collider->object() : nullptr;
            // Ground within 1 unit below lifts the wanted height to 1 above it: over ground at 10,
            // a camera at 10.4 aims for 11. The next step makes the move.
            if (o && o != &object() && o->layer() != IgnoreCameraLayer)
                cameraPosition.y = hit.point.y + kFloorLift;
        }
    }
    if (!CollisionEnabled) onWallCollision = false;
}
