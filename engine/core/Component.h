#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Message.h"
#include "engine/core/Routine.h"

#include <string>

namespace eng {

class Object;
class Transform;
class Scene;
// Contact types come from engine/physics; core only passes them through.
struct Collision;
struct ControllerHit;
class Collider;

/// Anything attached to an object.
class Component : public Tracked {
  public:
    ~Component() override = default;
    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent(bool includeInactive = false) const;

  private:
    friend class Object;
    Object* object_ = nullptr;
};

using RoutineId = uint64_t;

/// A component with an enabled flag and the lifecycle, frame and contact hooks.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks, called by the engine at the moments design.md names.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onDestroy() {}
    // Per-frame hooks. A behaviour that doesn't override one is dropped from that list after one call.
    virtual void onFrame() { skip_ |= kSkipFrame; }
    virtual void onPhysicsStep() { skip_ |= kSkipPhysics; }
    virtual void onLateFrame() { skip_ |= kSkipLate; }
    virtual void onGui() { skip_ |= kSkipGui; }
    // Contact hooks, called after each physics step.
    virtual void onContactEnter(const Collision&) {}
    virtual void onContactStay(const Collision&) {}
    virtual void onContactExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onControllerHit(const ControllerHit&) {}
    virtual void onParticleHit(Object&) {}

    /// The methods this class answers by name (messages and scheduled calls).
    virtual const MethodTable& methods() const;

    // Routines: they run until they end, are stopped, or the object is deactivated or destroyed.
    RoutineId startRoutine(Routine r, std::string name = {});
    void stopRoutine(RoutineId id);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineId id) const;

    // Calls by method name, in game time.
    void schedule(const MethodName& method, float delay);
    void scheduleRepeating(const MethodName& method, float delay, float period);
    void cancelScheduled(const MethodName& method);
    void cancelAllScheduled();
    bool isScheduled(const MethodName& method) const;
    bool isScheduled() const;

  private:
    friend class Object;
    friend class Scene;
    friend class FrameLists;
    static constexpr uint8_t kSkipFrame = 1, kSkipPhysics = 2, kSkipLate = 4, kSkipGui = 8;

    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false; // onEnable called without a matching onDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    uint8_t skip_ = 0;
    int listIndex_[4] = {-1, -1, -1, -1};
};

} // namespace eng
