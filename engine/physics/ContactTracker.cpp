/*
 * Compares the collider pairs touching in this step with those of the step before and turns the
 * differences into enter, stay and exit events. collect reads Bullet's manifolds into pairs_,
 * stamps the pairs it saw and queues the events; forget queues exits for a collider that is
 * leaving; deliver then drains the queue and calls the hooks. Pairs and events refer to colliders
 * through Ref, since a hook may destroy one that a later event names. Call deliver after collect,
 * once the step is over.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace eng {

namespace {

// Velocity of the thing behind a collider at the start of the last step.
Vec3 motionOf(const Collider& c) {
    // A character controller stands apart from any rigid body, so its own velocity comes first. A
    // collider with no body counts as still.
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    return c.attachedRigidbody() ? PhysicsWorld::velocityBeforeStep(*c.attachedRigidbody()) : Vec3(0);
}

// Calls `fn` on every live behaviour of an object, walking a snapshot because hooks may add or remove some.
template <class F> void eachBehaviour(Object& o, F&& fn) {
    if (o.isDestroying() || !o.activeInHierarchy()) return;
    std::vector<Ref<Behaviour>> bs;
    for (auto& c : o.components())
        if (auto b = dynamic_cast<Behaviour*>(c.get())) bs.emplace_back(b);
    // An earlier hook may have destroyed or disabled a later behaviour in the snapshot, so each
    // one is checked again just before its call.
    for (auto& r : bs)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) fn(*b);
}

// The collider's object, then its rigid body's object when that is another one.
template <class F> void eachReceiver(Collider& c, F&& fn) {
    // Both references are taken before any hook runs, because a hook on the first object may
    // destroy the collider or its body. When the body sits on the collider's own object the second
    // stays null, so that object isn't called twice.
    Ref<Object> own(&c.object());
    Rigidbody* rb = c.attachedRigidbody();
    Ref<Object> body(rb && &rb->object() != &c.object() ? &rb->object() : nullptr);
    if (Object* o = own.get()) eachBehaviour(*o, fn);
    if (Object* o = body.get()) eachBehaviour(*o, fn);
}

Collision makeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& pts, bool flip,
                        const Vec3& relative) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
    col.object = &col.transform->object();
    col.thisCollider = &self;
    col.relativeVelocity = relative;
    col.contacts.reserve(pts.size());
    for (const ContactPoint& p : pts) {
        ContactPoint q = p;
        // Points are stored as seen from the pair's a. For b the normal must turn round: (0, 1, 0)
        // becomes (0, -1, 0), again pointing towards the receiver.
        if (flip) q.normal = -q.normal;
        q.thisCollider = &self;
        q.otherCollider = &other;
        col.contacts.push_back(q);
    }
    return col;
}

} // namespace

uint64_t ContactTracker::key(const Collider& a, const Collider& b) {
    uint64_t x = a.handleIndex(), y = b.handleIndex();
    // The lower index goes into the upper 32 bits, so the argument order doesn't matter: indices 7
    // and 3 give 3 << 32 | 7 either way. Each index has to fit in 32 bits for keys to stay
    // distinct.
    return x < y ? (x << 32 | y) : (y << 32 | x);
}

bool ContactTracker::touching(const Collider& a, const Collider& b) const {
    auto it = pairs_.find(key(a, b));
    return it != pairs_.end() && it->second.touching;
}

void ContactTracker::collect(btCollisionDispatcher& dispatcher) {
    ++stamp_;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Triggers need a real overlap; solid contacts count from just within the contact offset.
        const float limit = trigger ? 0.f : kContactOffset;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > limit) continue;
            // A rigid body's compound can hold several colliders, so they are looked up for each
            // point and not once per manifold.
            Collider* c0 = PhysicsWorld::colliderOf(o0, p.m_index0);
            Collider* c1 = PhysicsWorld::colliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The same ordering as in key, so a and b don't depend on which body Bullet lists
            // first.
            const bool zeroFirst = c0->handleIndex() < c1->handleIndex();
            auto [it, fresh] = pairs_.try_emplace(key(*c0, *c1));
            Pair& pr = it->second;
            if (fresh) {
                pr.a = zeroFirst ? c0 : c1;
                pr.b = zeroFirst ? c1 : c0;
                pr.trigger = trigger;
            }
            // Old points are cleared only at the pair's first sighting in this step. Further
            // points, even from another manifold, then add to the list.
            if (pr.stamp != stamp_) {
                pr.stamp = stamp_;
                pr.points.clear();
            }
            if (pr.trigger) continue; // overlaps carry no points
            // Bullet's normal points from body 1 to body 0.
            ContactPoint cp;
            cp.point = bt::vec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // If body 0 has index 5 and body 1 has 9, a is on body 0 and Bullet's normal already
            // points towards it. With the indices swapped, a is on body 1 and the normal is
            // negated.
            cp.normal = bt::vec(zeroFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
            cp.separation = float(p.getDistance());
            pr.points.push_back(cp);
        }
    }
    // Pairs not stamped in this step have parted. A pair seen in steps 1 and 2 but not in 3 gives
    // Enter, Stay and Exit; touching is set after queueing, so that the first sighting counts as
    // Enter.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pr = it->second;
        if (pr.stamp == stamp_) {
            queue(pr.touching ? Kind::Stay : Kind::Enter, pr);
            pr.touching = true;
            ++it;
        } else {
            if (pr.touching) queue(Kind::Exit, pr);
            it = pairs_.erase(it);
        }
    }
}

void ContactTracker::queue(Kind kind, Pair& p) {
    Event e{kind, p.trigger, p.a, p.b, {}, Vec3(0)};
    // A parted pair still holds the points of its last contact, which an exit must not hand out.
    if (kind != Kind::Exit) e.points = p.points;
    // Taken now, while the velocities from before this step are still at hand, rather than at
    // delivery. If a moves at 3 and b at -2 along an axis, a is told 5 and b is told -5.
    if (!p.trigger)
        if (Collider* a = p.a.get())
            if (Collider* b = p.b.get()) e.relativeVelocity = motionOf(*a) - motionOf(*b);
    queue_.push_back(std::move(e));
}

// Hooks aren't called here; the exits wait for deliver. If either collider is gone by then,
// dispatch drops the event.
void ContactTracker::forget(const Collider& c) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pr = it->second;
        if (pr.a.get() == &c || pr.b.get() == &c) {
            if (pr.touching) {
                pr.points.clear();
                queue(Kind::Exit, pr);
            }
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

void ContactTracker::deliver() {
    if (delivering_) return; // the outer call picks up what hooks queue
    delivering_ = true;
    // Hooks may append to queue_ and make it reallocate. The loop therefore goes by index, reads
    // the size afresh each time and moves the event out before dispatching it.
    for (size_t i = 0; i < queue_.size(); ++i) {
        Event e = std::move(queue_[i]);
        dispatch(e);
    }
    queue_.clear();
    delivering_ = false;
}

void ContactTracker::dispatch(Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.trigger) {
        auto send = [&](Collider& self, Ref<Collider> otherRef) {
            eachReceiver(self, [&](Behaviour& bh) {
                // Resolved again for each behaviour, as the hook before it may have destroyed the
                // other collider.
                Collider* other = otherRef.get();
                if (!other) return;
                switch (e.kind) {
                case Kind::Enter:
                    bh.onTriggerEnter(*other);
                    break;
                case Kind::Stay:
                    bh.onTriggerStay(*other);
                    break;
                case Kind::Exit:
                    bh.onTriggerExit(*other);
                    break;
                }
            });
        };
        send(*a, e.b);
        if ((b = e.b.get()) && e.a.get()) send(*b, e.a);
        return;
    }
    auto send = [&](Collider& self, const Collision& col) {
        eachReceiver(self, [&](Behaviour& bh) {
            switch (e.kind) {
            case Kind::Enter:
                bh.onContactEnter(col);
                break;
            case Kind::Stay:
                bh.onContactStay(col);
                break;
            case Kind::Exit:
                bh.onContactExit(col);
                break;
            }
        });
    };
    send(*a, makeCollision(*a, *b, e.points, false, e.relativeVelocity));
    // The hooks on a's side may have destroyed either collider, so both are looked up again before
    // b gets its mirrored view.
    a = e.a.get();
    b = e.b.get();
    if (a && b) send(*b, makeCollision(*b, *a, e.points, true, -e.relativeVelocity));
}

} // namespace eng
