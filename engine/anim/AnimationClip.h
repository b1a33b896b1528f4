#pragma once
#include "engine/anim/Keyframes.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Message.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// What happens when playback reaches the end of a clip.
enum class WrapMode {
    Once,        // stops at the end (the pose stays at the last frame) and rewinds
    Loop,        // starts again from the beginning
    ClampForever // holds the last frame and keeps playing
};

/// The animated properties of one transform.
enum class Channel { Position, Rotation, Scale };

/// The key frames of one transform, named by its path below the animated object ("" is the object itself).
struct ClipTrack {
    std::string path;
    Keyframes<Vec3> position;
    Keyframes<Quat> rotation;
    Keyframes<Vec3> scale;
};

/// A method called by name on the animated object's behaviours when playback passes `time`.
struct AnimationEvent {
    float time;
    MethodName method;
    MsgArg arg;
};

/// Key frames of local position, rotation and scale for an object and its descendants, and timed events.
class AnimationClip {
  public:
    explicit AnimationClip(std::string name = {}, WrapMode wrap = WrapMode::Once);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    /// Seconds: the explicit length if one was set, otherwise the time of the last key or event.
    float length() const;
    /// Fixes the length; a negative or non-finite value is refused.
    void setLength(float seconds);
    /// Playback rate that new states of this clip start with.
    float speed() const { return speed_; }
    void setSpeed(float s);
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; }

    // Key frames; non-finite values and negative times are refused with a log line.
    void addPositionKey(std::string_view path, float time, const Vec3& value);
    void addRotationKey(std::string_view path, float time, const Quat& value);
    /// A rotation key given as Euler degrees (Z, then X, then Y).
    void addEulerKey(std::string_view path, float time, const Vec3& degrees);
    void addScaleKey(std::string_view path, float time, const Vec3& value);
    /// Interpolation of one channel of one path (linear unless told).
    void setInterpolation(std::string_view path, Channel channel, Interpolation mode);

    /// An event at `time` seconds; times beyond the length fire at the end.
    void addEvent(float time, MethodName method, MsgArg arg = {});
    const std::vector<AnimationEvent>& events() const { return events_; }

    const std::vector<ClipTrack>& tracks() const { return tracks_; }
    /// The track of a path, or null.
    const ClipTrack* track(std::string_view path) const;

    /// Clip time for a playback time under a wrap mode: repeated for loops, clamped otherwise.
    float wrapTime(float t, WrapMode mode) const;

    /// Bumped whenever tracks are added, so players can refresh their bindings.
    uint32_t revision() const { return revision_; }

  private:
    ClipTrack& trackFor(std::string_view path);
    bool acceptKey(std::string_view path, float time, bool finite) const;

    std::string name_;
    WrapMode wrap_;
    float length_ = -1.f; // < 0: derived from the keys
    float speed_ = 1.f;
    std::vector<ClipTrack> tracks_;
    std::vector<AnimationEvent> events_;
    uint32_t revision_ = 1;
};

} // namespace eng
