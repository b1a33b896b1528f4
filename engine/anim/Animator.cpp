/*
 * Runs a state machine whose states are clips in a ClipPlayer and whose transitions test named
 * parameters. Callers set the parameters; animate() then takes at most one transition, lets
 * enter() start the switch, advances the player by the scaled time and sends the events it
 * collected. During a fade, current_ is the state being left and next_ the one coming in; next_ is
 * empty otherwise, and transitions are tested only then. States must be added before the
 * transitions that name them.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
const char* typeName(Animator::ParamType t) {
    switch (t) {
    case Animator::ParamType::Bool:
        return "bool";
    case Animator::ParamType::Float:
        return "float";
    case Animator::ParamType::Trigger:
        return "trigger";
    }
    return "?";
}
} // namespace

void Animator::addParam(std::string name, ParamType type, float value) {
    for (auto& p : params_)
        if (p.name == name) {
            // Adding a known name again resets that parameter in place, so names stay unique and a
            // lookup has one match.
            p.type = type;
            p.value = value;
            p.velocity = 0.f;
            return;
        }
    params_.push_back(Param{std::move(name), type, value, 0.f});
}

void Animator::addBool(std::string name, bool value) {
    addParam(std::move(name), ParamType::Bool, value ? 1.f : 0.f);
}
void Animator::addFloat(std::string name, float value) {
    addParam(std::move(name), ParamType::Float, std::isfinite(value) ? value : 0.f);
}
void Animator::addTrigger(std::string name) { addParam(std::move(name), ParamType::Trigger, 0.f); }

bool Animator::hasParameter(std::string_view name) const {
    for (auto& p : params_)
        if (p.name == name) return true;
    return false;
}

const Animator::Param* Animator::param(std::string_view name, ParamType type, const char* what) const {
    for (auto& p : params_) {
        if (p.name != name) continue;
        // A trigger read as a bool is fine (conditions treat them alike); other mismatches are content
        // errors.
        if (p.type == type || (type == ParamType::Bool && p.type == ParamType::Trigger)) return &p;
        // Each problem is logged once per name: a missing "speed" is remembered as "speed" and a
        // wrong type as "speed#type", so calls made every frame don't flood the log and one report
        // doesn't hide the other.
        std::string key = std::string(name) + "#type";
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            Log::errorf("Animator on '{}': {} '{}' is a {} parameter, not a {}", object().name(), what, name,
                        typeName(p.type), typeName(type));
        }
        return nullptr;
    }
    std::string key(name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        Log::errorf("Animator on '{}': parameter '{}' does not exist", object().name(), name);
    }
    return nullptr;
}

Animator::Param* Animator::param(std::string_view name, ParamType type, const char* what) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->param(name, type, what));
}

void Animator::setBool(std::string_view name, bool value) {
    if (Param* p = param(name, ParamType::Bool, "setBool")) p->value = value ? 1.f : 0.f;
}

bool Animator::getBool(std::string_view name) const {
    const Param* p = param(name, ParamType::Bool, "getBool");
    return p && p->value != 0.f;
}

void Animator::setFloat(std::string_view name, float value) {
    Param* p = param(name, ParamType::Float, "setFloat");
    if (!p) return;
    if (!std::isfinite(value)) {
        Log::errorf("Animator on '{}': float '{}' set to {}; kept {}", object().name(), name, value,
                    p->value);
        return;
    }
    p->value = value;
    // Velocity left over from damped calls would otherwise carry into the next one.
    p->velocity = 0.f;
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Param* p = param(name, ParamType::Float, "setFloat");
    if (!p) return;
    if (!std::isfinite(value) || !std::isfinite(dampTime) || !std::isfinite(deltaTime)) {
        Log::errorf("Animator on '{}': damped float '{}' got a non-finite input; kept {}", object().name(),
                    name, p->value);
        return;
    }
    if (dampTime <= 0.f) {
        p->value = value;
        p->velocity = 0.f;
        return;
    }
    p->value = math::smoothDamp(p->value, value, p->velocity, dampTime, std::max(0.f, deltaTime));
}

float Animator::getFloat(std::string_view name) const {
    const Param* p = param(name, ParamType::Float, "getFloat");
    return p ? p->value : 0.f;
}

void Animator::setTrigger(std::string_view name) {
    if (Param* p = param(name, ParamType::Trigger, "setTrigger")) p->value = 1.f;
}

void Animator::resetTrigger(std::string_view name) {
    if (Param* p = param(name, ParamType::Trigger, "resetTrigger")) p->value = 0.f;
}

bool Animator::isTriggerSet(std::string_view name) const {
    const Param* p = param(name, ParamType::Trigger, "isTriggerSet");
    return p && p->value != 0.f;
}

AnimationState* Animator::addState(std::string name, std::shared_ptr<AnimationClip> clip, bool loop,
                                   float speed) {
    // A state without a clip gets an empty one, so it still exists in the player and transitions
    // can name it.
    if (!clip) clip = std::make_shared<AnimationClip>(name);
    AnimationState* s = player_.addClip(name, std::move(clip));
    if (!s) return nullptr;
    // ClampForever rather than Once: a Once clip rewinds when it ends, while exit times are
    // compared against a time that has to reach the end and keep growing.
    s->setWrapMode(loop ? WrapMode::Loop : WrapMode::ClampForever);
    s->setSpeed(speed);
    // The first state added becomes the default, which animate() enters while no state is current.
    if (defaultState_.empty()) defaultState_ = name;
    return s;
}

void Animator::setDefaultState(std::string name) {
    if (!player_.state(name)) {
        Log::errorf("Animator on '{}': default state '{}' does not exist", object().name(), name);
        return;
    }
    defaultState_ = std::move(name);
}

void Animator::addTransition(Transition t) {
    if ((!t.from.empty() && !player_.state(t.from)) || !player_.state(t.to)) {
        Log::errorf("Animator on '{}': transition '{}' -> '{}' names a missing state", object().name(),
                    t.from.empty() ? "Any State" : t.from, t.to);
        return;
    }
    // A missing parameter is only reported: the transition is kept, and conditionsMet() holds it
    // back until the parameter is added.
    for (auto& c : t.conditions)
        if (!hasParameter(c.parameter))
            Log::errorf("Animator on '{}': transition to '{}' tests missing parameter '{}'", object().name(),
                        t.to, c.parameter);
    // With nothing to wait for, a transition would fire every frame: it waits for the end of the state
    // instead.
    if (t.conditions.empty() && t.exitTime < 0.f) t.exitTime = 1.f;
    if (!std::isfinite(t.duration) || t.duration < 0.f) t.duration = 0.f;
    transitions_.push_back(std::move(t));
}

void Animator::addTransition(std::string from, std::string to, std::vector<Condition> conditions,
                             float duration, float exitTime) {
    addTransition(Transition{std::move(from), std::move(to), std::move(conditions), duration, exitTime});
}

void Animator::addAnyStateTransition(std::string to, std::vector<Condition> conditions, float duration) {
    addTransition(Transition{{}, std::move(to), std::move(conditions), duration, -1.f});
}

void Animator::enter(const std::string& state, float normalizedTime, float duration) {
    AnimationState* s = player_.state(state);
    if (!s) return;
    // Fading to the state that is already current keeps its time. In the other cases the start
    // time is set here, after stop(), because stop() rewinds and would wipe it.
    if (state != current_ || duration <= 0.f) {
        if (state != current_) player_.stop(state); // a state being entered starts from its beginning
        s->setNormalizedTime(std::isfinite(normalizedTime) ? normalizedTime : 0.f);
    }
    if (duration <= 0.f) {
        player_.play(state, PlayMode::StopAll);
        // An immediate switch has no fade to wait for, so the state is current at once and a
        // transition in progress is dropped.
        current_ = state;
        next_.clear();
        transitionLeft_ = 0.f;
    } else {
        player_.crossFade(state, duration, PlayMode::StopAll);
        next_ = state;
        transitionLeft_ = duration;
    }
}

void Animator::play(std::string_view state, float normalizedTime) {
    if (!player_.state(state)) {
        Log::errorf("Animator on '{}': state '{}' could not be found", object().name(), state);
        return;
    }
    std::string name(state);
    // Playing the current state again restarts it.
    if (name == current_) player_.stop(name);
    enter(name, normalizedTime, 0.f);
}

void Animator::crossFade(std::string_view state, float duration) {
    if (!player_.state(state)) {
        Log::errorf("Animator on '{}': state '{}' could not be found", object().name(), state);
        return;
    }
    // With no current state, animate() would enter the default state at once and cancel this fade,
    // so the target is made current now.
    if (current_.empty()) current_ = std::string(state);
    enter(std::string(state), 0.f, std::isfinite(duration) ? duration : 0.f);
}

float Animator::currentNormalizedTime() const {
    AnimationState* s = player_.state(current_);
    return s ? s->normalizedTime() : 0.f;
}

void Animator::setSpeed(float s) {
    if (!std::isfinite(s)) {
        Log::errorf("Animator on '{}': speed {} refused", object().name(), s);
        return;
    }
    speed_ = s;
}

// All conditions must hold, and an empty list passes. Parameters are compared by value whatever
// their type, with bools and triggers held as 0 or 1; a missing one fails the transition without a
// log line.
bool Animator::conditionsMet(const Transition& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = nullptr;
        for (auto& q : params_)
            if (q.name == c.parameter) p = &q;
        if (!p) return false;
        switch (c.mode) {
        case Condition::Mode::If:
            if (p->value == 0.f) return false;
            break;
        case Condition::Mode::IfNot:
            if (p->value != 0.f) return false;
            break;
        case Condition::Mode::Greater:
            // Written as a negated test so that a NaN threshold fails the condition.
            if (!(p->value > c.threshold)) return false;
            break;
        case Condition::Mode::Less:
            if (!(p->value < c.threshold)) return false;
            break;
        }
    }
    return true;
}

bool Animator::exitReached(const Transition& t) const {
    if (t.exitTime < 0.f || t.from.empty()) return true;
    const AnimationState* s = player_.state(current_);
    if (!s) return true;
    float n = s->normalizedTime();
    // A looping state offers an exit time below 1 once per loop.
    if (s->wrapMode() == WrapMode::Loop && t.exitTime < 1.f) return n - std::floor(n) >= t.exitTime;
    return n >= t.exitTime;
}

void Animator::onEnable() { scene().system<AnimationSystem>().add(*this); }

void Animator::onDisable() {
    if (auto* sys = scene().findSystem<AnimationSystem>()) sys->remove(*this);
}

void Animator::animate(float dt) {
    if (current_.empty()) {
        if (defaultState_.empty()) return;
        enter(defaultState_, 0.f, 0.f);
    }
    if (next_.empty()) {
        for (const auto& t : transitions_) {
            if (!t.from.empty() && t.from != current_) continue;
            // Without this, an any-state transition whose condition stays true would enter its
            // target again and again.
            if (t.from.empty() && t.to == current_) continue;
            if (!conditionsMet(t) || !exitReached(t)) continue;
            // Only the transition taken uses up its triggers; one that is held back by another
            // condition or its exit time leaves them set for a later step.
            for (const auto& c : t.conditions)
                for (auto& p : params_)
                    if (p.name == c.parameter && p.type == ParamType::Trigger) p.value = 0.f;
            // When given a fade, enter() leaves the time of the current state alone, so the rewind
            // has to come from stop().
            if (t.to == current_) player_.stop(current_); // a self transition restarts
            enter(t.to, 0.f, t.duration);
            break;
        }
    }
    float step = dt * speed_;
    if (!next_.empty()) {
        // The countdown and the player both use scaled time, which keeps them in step. With 0.25 s
        // left and steps of 0.1 s, 0.15 and then 0.05 remain, and the third step makes next_
        // current. A negative speed doesn't lengthen the wait.
        transitionLeft_ -= std::max(0.f, step);
        if (transitionLeft_ <= 0.f) {
            current_ = next_;
            next_.clear();
        }
    }
    fired_.clear();
    player_.update(step, &transform(), fired_);
    if (fired_.empty()) return;
    std::vector<ClipPlayer::FiredEvent> events = std::move(fired_);
    Ref<Animator> self(this);
    for (auto& e : events) {
        // self is tested first because a handler may have destroyed this component, and
        // isActiveAndEnabled() would then read a dead object.
        if (!self || !isActiveAndEnabled()) break;
        object().sendMessage(e.method, e.arg, SendOptions::RequireReceiver);
    }
}

} // namespace eng
