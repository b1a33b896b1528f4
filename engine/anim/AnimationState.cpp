/*
 * Holds one clip's playback values, which ClipPlayer shares as a friend. The float setters refuse
 * NaN and infinity with a log line and leave the old value in place.
 */
#include "engine/anim/AnimationState.h"

#include "engine/core/Log.h"

#include <cmath>

namespace eng {

// The clip must not be null. Its speed and wrap mode are copied, so later changes to them on the
// clip don't reach this state.
AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)), speed_(clip_->speed()), wrap_(clip_->wrapMode()) {}

void AnimationState::setTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::errorf("Animation state '{}': time {} refused", name_, seconds);
        return;
    }
    time_ = seconds;
}

float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0.f ? time_ / len : 0.f;
}

void AnimationState::setNormalizedTime(float t) {
    if (!std::isfinite(t)) {
        Log::errorf("Animation state '{}': normalized time {} refused", name_, t);
        return;
    }
    time_ = t * length();
}

void AnimationState::setSpeed(float s) {
    if (!std::isfinite(s)) {
        Log::errorf("Animation state '{}': speed {} refused; it stays {}", name_, s, speed_);
        return;
    }
    speed_ = s;
}

void AnimationState::setWeight(float w) {
    if (!std::isfinite(w)) {
        Log::errorf("Animation state '{}': weight {} refused", name_, w);
        return;
    }
    // The target moves along with the weight and the rate drops to zero, so no earlier fade pulls
    // the weight away again.
    weight_ = targetWeight_ = math::clamp01(w);
    fadeRate_ = 0.f;
    stopAtZero_ = false;
}

void AnimationState::setEnabled(bool on) {
    if (on && !enabled_) {
        enabled_ = true;
        // At weight 0 the enabled state would have no effect on the pose, so it gets full weight.
        if (weight_ <= 0.f) weight_ = targetWeight_ = 1.f;
    } else if (!on) {
        enabled_ = false;
    }
}

} // namespace eng
