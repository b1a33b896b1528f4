/*
 * Connects behaviours to the engine's shared services: enabling goes to the scene, routines and
 * named calls to the running Engine. Those forwarding methods therefore need a live Engine, and
 * each passes the behaviour itself where the service has to know the owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {

// The owning object is set only after construction, so neither accessor works in a component's
// constructor.
Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }

// The flag is recorded in any case, but the scene acts on it at once only for a created,
// undestroyed behaviour on an active object.
void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!created_ || destroyed_ || !object().activeInHierarchy()) return;
    if (on)
        scene().enableNow(*this);
    else
        scene().disableNow(*this);
}

bool Behaviour::isActiveAndEnabled() const { return live_; }

// The base class answers to no names, so scheduling on a class without its own table logs an
// error.
const MethodTable& Behaviour::methods() const {
    static const MethodTable empty;
    return empty;
}

// Returns 0 when nothing was started. Only the object's activity matters: a disabled behaviour on
// an active object can still start routines.
RoutineId Behaviour::startRoutine(Routine r, std::string name) {
    if (!r.valid()) return 0;
    if (destroyed_ || !object().activeInHierarchy()) {
        Log::errorf("Routine '{}' couldn't be started because '{}' is inactive", name, object().name());
        return 0;
    }
    return Engine::get().routines().start(*this, std::move(r), std::move(name));
}

void Behaviour::stopRoutine(RoutineId id) { Engine::get().routines().stop(id); }
void Behaviour::stopRoutine(const std::string& name) { Engine::get().routines().stop(*this, name); }
void Behaviour::stopAllRoutines() { Engine::get().routines().stopAll(*this); }
bool Behaviour::isRoutineRunning(RoutineId id) const { return Engine::get().routines().running(id); }

void Behaviour::schedule(const MethodName& method, float delay) {
    Engine::get().calls().schedule(*this, method.name(), delay, 0.f);
}
void Behaviour::scheduleRepeating(const MethodName& method, float delay, float period) {
    Engine::get().calls().schedule(*this, method.name(), delay, period);
}
void Behaviour::cancelScheduled(const MethodName& method) {
    Engine::get().calls().cancel(*this, method.name());
}
void Behaviour::cancelAllScheduled() { Engine::get().calls().cancelAll(*this); }
bool Behaviour::isScheduled(const MethodName& method) const {
    return Engine::get().calls().pending(*this, method.name());
}
bool Behaviour::isScheduled() const { return Engine::get().calls().pending(*this); }

} // namespace eng
