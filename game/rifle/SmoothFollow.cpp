/*
 * Eases yaw and height towards the last tagged object found, then sets the position from them and
 * turns to face it, leaving the transform alone when there is no target.
 */
#include "game/rifle/SmoothFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <cmath>

namespace math = eng::math;

void SmoothFollow::onLateFrame() {
    static const eng::Name tag(kTargetTag);
    // The newest body: one left by an earlier kill may still lie about.
    eng::Object* found = nullptr;
    for (eng::Object* o : scene().findAllWithTag(tag))
        found = o;
    if (target.empty()) target.resize(1);
    target[0] = found;
    if (!found) return;

    eng::Transform& me = transform();
    const eng::Transform& t = found->transform();
    const eng::Vec3 at = t.position();
    const float dt = eng::Time::deltaTime();
    const float wantedYaw = t.eulerAngles().y;
    const float wantedHeight = at.y + height;
    // Each frame closes a share of the remaining gap: at 3 per second and a 0.02 s frame, 6% of
    // the angle.
    const float yaw = math::lerpAngle(me.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float h = math::lerp(me.position().y, wantedHeight, heightDamping * dt);

    eng::Vec3 p = at - (math::angleAxis(yaw, math::up()) * math::forward()) * distance;
    p.y = h;
    // Tested before the transform is written, so a bad shared distance or height can't corrupt it;
    // the error is logged once per follower.
    if (!math::isFinite(p) || !std::isfinite(yaw)) {
        if (!warned_)
            eng::Log::errorf("SmoothFollow on '{}': distance {} or height {} isn't usable; it stays put",
                             object().name(), distance, height);
        warned_ = true;
        return;
    }
    me.setPosition(p);
    me.lookAt(at);
}
