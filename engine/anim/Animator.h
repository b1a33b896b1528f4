#pragma once
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A parameter-driven state machine: states play clips, transitions between them fire on bool, float and
/// trigger parameters (optionally after an exit time). Sampled by the scene's AnimationSystem in game time.
/// Disabling it freezes the pose and the state; enabling it again carries on.
class Animator : public Behaviour {
  public:
    enum class ParamType { Bool, Float, Trigger };

    /// A test on one parameter.
    struct Condition {
        enum class Mode { If, IfNot, Greater, Less };
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0.f;

        /// A bool that is true, or a trigger that is set.
        static Condition isTrue(std::string p) { return {std::move(p), Mode::If, 0.f}; }
        static Condition isFalse(std::string p) { return {std::move(p), Mode::IfNot, 0.f}; }
        static Condition trigger(std::string p) { return {std::move(p), Mode::If, 0.f}; }
        static Condition greater(std::string p, float v) { return {std::move(p), Mode::Greater, v}; }
        static Condition less(std::string p, float v) { return {std::move(p), Mode::Less, v}; }
    };

    /// A move from one state (empty: from any state) to another.
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        float duration = 0.25f; // cross-fade seconds
        float exitTime = -1.f;  // normalized time the source must reach first; < 0: none
    };

    // Parameters. Unknown names and wrong types are reported once per name and ignored.
    void addBool(std::string name, bool value = false);
    void addFloat(std::string name, float value = 0.f);
    void addTrigger(std::string name);
    bool hasParameter(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    /// Moves the float towards `value` with smooth damping over `dampTime` seconds, for a frame of
    /// `deltaTime`.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;

    // States and transitions.
    /// A state playing `clip` (looping, or holding its last frame); a null clip makes a state with no motion.
    AnimationState* addState(std::string name, std::shared_ptr<AnimationClip> clip, bool loop = true,
                             float speed = 1.f);
    /// The state entered first; the first state added unless told.
    void setDefaultState(std::string name);
    void addTransition(Transition t);
    void addTransition(std::string from, std::string to, std::vector<Condition> conditions,
                       float duration = 0.25f, float exitTime = -1.f);
    void addAnyStateTransition(std::string to, std::vector<Condition> conditions, float duration = 0.25f);

    // Playback.
    /// Jumps to a state at once, at a normalized time.
    void play(std::string_view state, float normalizedTime = 0.f);
    /// Cross-fades to a state over `duration` seconds.
    void crossFade(std::string_view state, float duration);
    const std::string& currentState() const { return current_; }
    bool isInState(std::string_view state) const { return current_ == state; }
    bool isInTransition() const { return !next_.empty(); }
    const std::string& nextState() const { return next_; }
    /// Normalized time of the current state.
    float currentNormalizedTime() const;
    /// The clip state behind an animator state, or null.
    AnimationState* stateInfo(std::string_view state) const { return player_.state(state); }
    float speed() const { return speed_; }
    void setSpeed(float s);

    void onEnable() override;
    void onDisable() override;

    /// One animation step of `dt` game seconds; called by the AnimationSystem.
    void animate(float dt);

  private:
    struct Param {
        std::string name;
        ParamType type;
        float value = 0.f; // bools and triggers as 0 or 1
        float velocity = 0.f;
    };
    Param* param(std::string_view name, ParamType type, const char* what);
    const Param* param(std::string_view name, ParamType type, const char* what) const;
    void addParam(std::string name, ParamType type, float value);
    bool conditionsMet(const Transition& t) const;
    bool exitReached(const Transition& t) const;
    void enter(const std::string& state, float normalizedTime, float duration);

    ClipPlayer player_;
    std::vector<ClipPlayer::FiredEvent> fired_;
    std::vector<Param> params_;
    std::vector<Transition> transitions_;
    mutable std::vector<std::string> warned_;
    std::string defaultState_;
    std::string current_;
    std::string next_;
    float transitionLeft_ = 0.f;
    float speed_ = 1.f;
};

} // namespace eng
