#pragma once
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Plays clips by name on its object and the object's descendants. Sampled by the scene's
/// AnimationSystem in the animation phase of each frame, in game time.
class Animation : public Behaviour {
  public:
    /// Adds (or replaces) a clip under a name.
    void addClip(std::string name, std::shared_ptr<AnimationClip> clip);
    /// Adds a clip under its own name.
    void addClip(std::shared_ptr<AnimationClip> clip);
    void removeClip(std::string_view name);
    /// The clip of a name, or null.
    std::shared_ptr<AnimationClip> clip(std::string_view name) const;
    bool hasClip(std::string_view name) const { return player_.state(name) != nullptr; }
    int clipCount() const { return int(player_.states().size()); }

    /// Plays a clip (the default clip when no name is given) at full weight, stopping the others of the
    /// mode. A clip already playing is not rewound. False, with a log line, for an unknown clip.
    bool play(std::string_view name = {}, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades a clip in over `fadeLength` seconds while the others of the mode fade out and stop.
    bool crossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades one clip towards a weight, leaving the others alone.
    bool blend(std::string_view name, float targetWeight = 1.f, float fadeLength = 0.3f);
    /// Stops and rewinds every clip.
    void stop();
    /// Stops and rewinds one clip.
    void stop(std::string_view name);
    void rewind();
    void rewind(std::string_view name);
    /// Whether any clip is playing.
    bool isPlaying() const { return player_.isPlaying(); }
    bool isPlaying(std::string_view name) const { return player_.isPlaying(name); }
    /// The state of a clip (time, speed, layer, weight…), or null when there is no such clip.
    /// Valid until that clip is removed.
    AnimationState* state(std::string_view name) const { return player_.state(name); }

    /// The clip a plain play() starts.
    const std::string& defaultClip() const { return defaultClip_; }
    void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    /// Plays the default clip when the component starts and whenever it is enabled again.
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool on) { playAutomatically_ = on; }
    /// Keep sampling when the renderer reports the object off screen (time always moves).
    bool animateOffscreen() const { return animateOffscreen_; }
    void setAnimateOffscreen(bool on) { animateOffscreen_ = on; }

    /// Writes the current pose onto the transforms now.
    void sample();
    ClipPlayer& player() { return player_; }

    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    /// One animation step of `dt` game seconds; called by the AnimationSystem.
    void animate(float dt);

  private:
    ClipPlayer player_;
    std::vector<ClipPlayer::FiredEvent> fired_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    bool animateOffscreen_ = false;
    bool started_ = false;
};

} // namespace eng
