#pragma once
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// The playback of one clip in a player: time, speed, weight, layer and wrap mode.
class AnimationState {
  public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    const std::shared_ptr<AnimationClip>& clipPtr() const { return clip_; }
    /// The clip's length in seconds.
    float length() const { return clip_->length(); }

    /// Seconds since the start; keeps growing past the length for looping and clamped clips.
    float time() const { return time_; }
    void setTime(float seconds);
    /// Time divided by the length: 1 is one full pass.
    float normalizedTime() const;
    void setNormalizedTime(float t);

    float speed() const { return speed_; }
    /// Any finite rate; negative plays backwards.
    void setSpeed(float s);
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; }
    /// Blend weight 0..1.
    float weight() const { return weight_; }
    /// Sets the weight now and cancels any fade.
    void setWeight(float w);
    /// Whether the state is playing (sampled and advanced).
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

  private:
    friend class ClipPlayer;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    float time_ = 0.f;
    float speed_ = 1.f;
    int layer_ = 0;
    WrapMode wrap_;
    float weight_ = 0.f;
    bool enabled_ = false;
    // Fade towards targetWeight_ at fadeRate_ per second; stop once faded out when stopAtZero_.
    float targetWeight_ = 0.f;
    float fadeRate_ = 0.f;
    bool stopAtZero_ = false;
    // Binding cache: track i drives binding trackBinding_[i] of the player.
    std::vector<int> trackBinding_;
    uint32_t boundRevision_ = 0;
};

} // namespace eng
