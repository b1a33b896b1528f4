#pragma once
#include "engine/anim/AnimationState.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;
class Transform;

/// Which other clips a play or cross-fade stops.
enum class PlayMode { StopSameLayer, StopAll };

/// The clip states of one animated object: playing, fading, blending by layer and weight, and
/// sampling onto the object's transforms. Shared by the Animation and Animator components.
class ClipPlayer {
  public:
    /// An event passed during an update, to be sent once the pose is written.
    struct FiredEvent {
        MethodName method;
        MsgArg arg;
    };

    ClipPlayer() = default;
    ClipPlayer(const ClipPlayer&) = delete;
    ClipPlayer& operator=(const ClipPlayer&) = delete;

    /// Adds or replaces the state of that name. Null clips are refused (returns null).
    AnimationState* addClip(std::string name, std::shared_ptr<AnimationClip> clip);
    void removeClip(std::string_view name);
    /// The state of a name, or null.
    AnimationState* state(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    /// Plays at full weight at once, stopping the others of the mode. False for an unknown name.
    bool play(std::string_view name, PlayMode mode);
    /// Fades the clip in and the others of the mode out over `fadeLength` seconds; the faded ones stop.
    /// A clip already playing keeps its time.
    bool crossFade(std::string_view name, float fadeLength, PlayMode mode);
    /// Fades one clip towards a weight without touching the others.
    bool blend(std::string_view name, float targetWeight, float fadeLength);
    /// Stops (and rewinds) every state, or one.
    void stop();
    void stop(std::string_view name);
    void rewind();
    void rewind(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;

    /// Advances fades and times by `dt` game seconds and collects the events passed. With a root, writes
    /// the blended pose onto it and its descendants; without one (culled), only time moves.
    void update(float dt, Transform* root, std::vector<FiredEvent>& fired);
    /// Writes the current pose now without advancing time.
    void sample(Transform& root);

  private:
    struct Binding {
        std::string path;
        Ref<Object> target;
        bool warned = false;
    };
    struct Accum {
        Vec3 pos{0};
        Quat rot{0, 0, 0, 0};
        Vec3 scale{0};
        float weight[3] = {0, 0, 0};
        float remaining[3] = {1, 1, 1};
        float layerSum[3] = {0, 0, 0};
    };
    void stopState(AnimationState& s);
    void bind(AnimationState& s);
    int bindingFor(const std::string& path);
    Object* resolve(Binding& b, Transform& root);
    void collectEvents(const AnimationState& s, float from, float to, std::vector<FiredEvent>& fired) const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Binding> bindings_;
    std::vector<Accum> accums_;
    std::vector<AnimationState*> active_;
};

} // namespace eng
