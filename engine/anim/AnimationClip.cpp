/*
 * Stores a clip's key frames per transform path plus timed events, and answers how long the clip
 * is and where a playback time falls in it. Keys pass acceptKey() before trackFor() finds or
 * creates their track, so a refused key leaves no empty track behind. A new track raises the
 * revision, which tells players to rebind.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationClip::AnimationClip(std::string name, WrapMode wrap) : name_(std::move(name)), wrap_(wrap) {}

float AnimationClip::length() const {
    // A length of 0 or more was set explicitly and wins, even if keys lie beyond it. Otherwise
    // each call works it out again: with keys up to 1.0 s and an event at 1.5 s the result is 1.5.
    if (length_ >= 0.f) return length_;
    float last = 0.f;
    for (const auto& t : tracks_) {
        if (!t.position.empty()) last = std::max(last, t.position.keys.back().time);
        if (!t.rotation.empty()) last = std::max(last, t.rotation.keys.back().time);
        if (!t.scale.empty()) last = std::max(last, t.scale.keys.back().time);
    }
    for (const auto& e : events_)
        last = std::max(last, e.time);
    return last;
}

void AnimationClip::setLength(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.f) {
        Log::errorf("Clip '{}': length {} refused", name_, seconds);
        return;
    }
    length_ = seconds;
}

void AnimationClip::setSpeed(float s) {
    if (!std::isfinite(s)) {
        Log::errorf("Clip '{}': speed {} refused", name_, s);
        return;
    }
    speed_ = s;
}

bool AnimationClip::acceptKey(std::string_view path, float time, bool finite) const {
    // NaN fails every comparison, so the test for negative time alone would let it through and
    // upset the time order that the binary search in addRotationKey() needs.
    if (!std::isfinite(time) || time < 0.f || !finite) {
        Log::errorf("Clip '{}': key at {} s on '{}' refused (negative time or non-finite value)", name_, time,
                    path);
        return false;
    }
    return true;
}

// The returned reference points into tracks_, so it holds only until another track is added.
// Tracks are appended, which keeps the track indices cached by AnimationState in place.
ClipTrack& AnimationClip::trackFor(std::string_view path) {
    for (auto& t : tracks_)
        if (t.path == path) return t;
    tracks_.push_back(ClipTrack{std::string(path), {}, {}, {}});
    ++revision_;
    return tracks_.back();
}

void AnimationClip::addPositionKey(std::string_view path, float time, const Vec3& value) {
    if (!acceptKey(path, time, math::isFinite(value))) return;
    trackFor(path).position.set(time, value);
}

void AnimationClip::addRotationKey(std::string_view path, float time, const Quat& value) {
    if (!acceptKey(path, time, math::isFinite(value))) return;
    float len = glm::length(value);
    if (len < 1e-6f) {
        Log::errorf("Clip '{}': zero rotation key on '{}' refused", name_, path);
        return;
    }
    Keyframes<Quat>& keys = trackFor(path).rotation;
    Quat q = value / len;
    // Keep neighbouring keys in one hemisphere so interpolation takes the short way.
    auto next = std::lower_bound(keys.keys.begin(), keys.keys.end(), time,
                                 [](const Keyframes<Quat>::Key& k, float x) { return k.time < x; });
    // q and -q are the same rotation. After a key with w 1, a key with w -0.8 and x 0.6 gives a
    // dot product of -0.8 and is stored as w 0.8, x -0.6.
    if (next != keys.keys.begin() && glm::dot((next - 1)->value, q) < 0.f) q = -q;
    keys.set(time, q);
}

void AnimationClip::addEulerKey(std::string_view path, float time, const Vec3& degrees) {
    if (!acceptKey(path, time, math::isFinite(degrees))) return;
    addRotationKey(path, time, math::euler(degrees));
}

void AnimationClip::addScaleKey(std::string_view path, float time, const Vec3& value) {
    if (!acceptKey(path, time, math::isFinite(value))) return;
    trackFor(path).scale.set(time, value);
}

void AnimationClip::setInterpolation(std::string_view path, Channel channel, Interpolation mode) {
    ClipTrack& t = trackFor(path);
    switch (channel) {
    case Channel::Position:
        t.position.interpolation = mode;
        break;
    case Channel::Rotation:
        t.rotation.interpolation = mode;
        break;
    case Channel::Scale:
        t.scale.interpolation = mode;
        break;
    }
}

void AnimationClip::addEvent(float time, MethodName method, MsgArg arg) {
    if (!std::isfinite(time) || time < 0.f) {
        Log::errorf("Clip '{}': event '{}' at {} s refused", name_, method.str(), time);
        return;
    }
    if (method.empty()) {
        Log::errorf("Clip '{}': event at {} s has no method name", name_, time);
        return;
    }
    // upper_bound places an event after those of the same time, so ties keep the order they were
    // added in.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, AnimationEvent{time, method, std::move(arg)});
}

const ClipTrack* AnimationClip::track(std::string_view path) const {
    for (const auto& t : tracks_)
        if (t.path == path) return &t;
    return nullptr;
}

float AnimationClip::wrapTime(float t, WrapMode mode) const {
    float len = length();
    // Without a length there is nothing to repeat over. With a length of 2 s, a time of 5 s
    // becomes 1 s when looping and 2 s in the other modes.
    if (len <= 0.f) return 0.f;
    if (mode == WrapMode::Loop) return math::repeat(t, len);
    return math::clamp(t, 0.f, len);
}

} // namespace eng
