#pragma once
#include "engine/core/Handle.h"
#include "engine/physics/ContactPoint.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class btCollisionDispatcher;

namespace eng {

class Collider;

/// Turns each step's contact manifolds into enter, stay and exit events by diffing them against the last
/// step's, and calls the contact and trigger hooks of both objects after the step.
class ContactTracker {
  public:
    /// Separation below which two solid colliders count as touching (metres).
    static constexpr float kContactOffset = 0.01f;

    /// Diffs the dispatcher's manifolds with the pairs seen last step and queues the events.
    void collect(btCollisionDispatcher& dispatcher);
    /// Queues exit events for every pair the collider is in and forgets them (it is leaving the world).
    void forget(const Collider& c);
    /// Calls the hooks of every queued event, including ones queued by those hooks.
    void deliver();
    size_t pairCount() const { return pairs_.size(); }
    /// Whether the two colliders touched at the last step.
    bool touching(const Collider& a, const Collider& b) const;

  private:
    enum class Kind { Enter, Stay, Exit };
    struct Pair {
        Ref<Collider> a, b; // a has the lower handle index
        bool trigger = false;
        bool touching = false;
        uint32_t stamp = 0;
        std::vector<ContactPoint> points; // seen from a
    };
    struct Event {
        Kind kind;
        bool trigger;
        Ref<Collider> a, b;
        std::vector<ContactPoint> points; // seen from a
        Vec3 relativeVelocity{0};         // a's velocity minus b's, before the step
    };
    static uint64_t key(const Collider& a, const Collider& b);
    void dispatch(Event& e);
    void queue(Kind kind, Pair& p);

    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<Event> queue_;
    uint32_t stamp_ = 0;
    bool delivering_ = false;
};

} // namespace eng
