/*
 * Runs a scene's colliders and rigid bodies in a Bullet world and answers ray and overlap queries
 * against it. Solid convex colliders under a rigid body become children of its compound shape; the
 * others get a collision object of their own. Changes from game code are mostly only flagged, and
 * syncTransforms brings Bullet in line with them before a step or a query. A step syncs poses,
 * filters and gravity, runs Bullet, writes moving bodies back to their transforms and then
 * collects contacts, which physicsEvents delivers separately. Bullet holds raw pointers to shapes
 * and objects owned here or by the components, so they must leave the world or compound before
 * they are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// What a Bullet object stands for, in its user index.
constexpr int kBodyTag = 1;     // a rigid body; its compound's child shapes point at their colliders
constexpr int kColliderTag = 2; // a collider standing alone; the object points at it

// The layer becomes a single bit, so layer 3 gives 8. The shift needs a layer from 0 to 31.
int groupOf(int layer) { return int(1u << layer); }
int maskOf(int layer) { return int(Physics::collisionMask(layer)); }

// Broadphase pairs: the layer matrix both ways, then only pairs where something moves or senses. Static
// against static never pairs, and neither do two kinematic things unless one is a trigger.
struct PairFilter : btOverlapFilterCallback {
    // Both sides must agree: each object's group bit has to be in the other's mask, or the pair is
    // dropped before any shape is tested.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Pairs with a dynamic body skip this block. Of the others, two static objects are refused
        // first, triggers included; what is left passes only if at least one side has no contact
        // response.
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
            if (a->isStaticObject() && b->isStaticObject()) return false;
            if (a->hasContactResponse() && b->hasContactResponse()) return false;
        }
        // The pieces of one body (its compound and its own triggers) never touch each other.
        int ga = a->getUserIndex2(), gb = b->getUserIndex2();
        // Index 0 means the object belongs to no group, so it may pair with anything. Otherwise
        // equal numbers mean the same body, as set in addRigidbody and addStandalone.
        return ga == 0 || ga != gb;
    }
};

// Layer mask and trigger rule of a query, read from the live objects so a layer change counts at once.
struct QueryFilter {
    uint32_t mask;
    bool triggers;
    // With the ignore-raycast layer 2 cleared from the mask, shifting right by 2 leaves a 0 in the
    // lowest bit and the collider is skipped. A null collider never matches.
    bool layerIn(const Collider* c) const { return c && ((mask >> c->object().layer()) & 1u); }
    // The coarse test, made per broadphase proxy. A body always passes the layer part, because its
    // compound can hold colliders of different layers and the one that is hit isn't known yet.
    bool object(const btCollisionObject* o) const {
        if (!triggers && !o->hasContactResponse()) return false;
        if (o->getUserIndex() == kBodyTag) return true; // each child is checked at its hit
        return layerIn(static_cast<const Collider*>(o->getUserPointer()));
    }
    // For a hit on a child of a compound, whose own layer decides.
    bool child(const btCollisionObject* o, const Collider* c) const {
        // A standalone collider had its layer checked in object(), so only children of a body need
        // the test here. A hit that leads to no collider is dropped.
        return c && (o->getUserIndex() != kBodyTag || layerIn(c));
    }
};

// For a compound, Bullet reports the child's index in the triangle field. For a standalone mesh
// the field is a real triangle number, which does no harm because colliderOf ignores the index
// there.
int childIndex(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

// Bullet says through inWorld which space the normal is in. Object transforms carry no scale, so
// the rotation alone takes a local normal to world space.
btVector3 worldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld) {
    return inWorld ? r.m_hitNormalLocal
                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

// Each accepted hit shortens the ray to its own fraction, so later candidates only count if they
// are nearer.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    const Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};
    explicit ClosestRay(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.object(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        const Collider* c = PhysicsWorld::colliderOf(r.m_collisionObject, childIndex(r));
        // A refused hit returns the old fraction, so the ray isn't shortened and can still reach a
        // collider behind this one.
        if (!filter.child(r.m_collisionObject, c)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Stays null until a hit passes the filter, which is why raycast tests this field to learn
        // whether there was a hit.
        collider = c;
        normal = worldNormal(r, inWorld);
        return r.m_hitFraction;
    }
};

// Keeps the nearest hit of each collider: a ray may cross several triangles of one mesh.
struct AllRays : btCollisionWorld::RayResultCallback {
    struct Hit {
        const Collider* collider;
        btScalar fraction;
        btVector3 normal;
    };
    QueryFilter filter;
    std::vector<Hit> hits;
    explicit AllRays(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.object(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    // The closest fraction stays at its start value of 1 because nothing here lowers it. Returning
    // a hit's own fraction instead would make Bullet cut off everything behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        const Collider* c = PhysicsWorld::colliderOf(r.m_collisionObject, childIndex(r));
        if (!filter.child(r.m_collisionObject, c)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        for (Hit& h : hits)
            if (h.collider == c) {
                // Hits come in no fixed order: if a mesh is struck at 0.6 and then at 0.4, the
                // second replaces the first, while a later 0.7 is ignored.
                if (r.m_hitFraction < h.fraction) h = {c, r.m_hitFraction, worldNormal(r, inWorld)};
                return m_closestHitFraction;
            }
        hits.push_back({c, r.m_hitFraction, worldNormal(r, inWorld)});
        return m_closestHitFraction; // keep going: every hit is wanted
    }
};

// A ray against one collider: the only object tested, so no filtering.
struct SingleRay : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 1, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = worldNormal(r, inWorld);
        return r.m_hitFraction;
    }
};

// Gathers into the caller's vector, which must outlive the callback. It needs the probe to tell
// which side of a contact is the collider that was found.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& out;
    Overlaps(QueryFilter f, const btCollisionObject* p, std::vector<Collider*>& o)
        : filter(f), probe(p), out(o) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.object(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap between the shapes. Zero still counts, so a collider that
        // just touches the sphere is reported.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the side that isn't the probe is the
        // one wanted.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        Collider* c = PhysicsWorld::colliderOf(other->getCollisionObject(), other->m_index);
        if (!filter.child(other->getCollisionObject(), c)) return 0;
        // One pair can produce several contact points, and a body several children; the search
        // keeps each collider in the list once.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
};

// Wakes the rigid bodies near a static collider that moved or left, so nothing keeps resting on air.
struct WakeBodies : btBroadphaseAabbCallback {
    // Returning true keeps the search going, so every body in the box is woken and not just the
    // first.
    bool process(const btBroadphaseProxy* p) override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == kBodyTag && !o->isStaticOrKinematicObject()) o->activate(true);
        return true;
    }
};

Vec3 absScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// A transform without a parent is its own root. syncCollider compares roots to notice that a whole
// branch was hung somewhere else.
const Transform* rootOf(const Transform& t) {
    const Transform* r = &t;
    while (r->parent())
        r = r->parent();
    return r;
}

// Game code can leave a transform at NaN or infinity; Bullet must never see it.
bool finitePose(const Transform& t, const char* what) {
    if (math::isFinite(t.position()) && math::isFinite(t.rotation()) && math::isFinite(t.lossyScale()))
        return true;
    Log::errorf("Physics: the {} on '{}' has a non-finite pose; it keeps its last one", what,
                t.object().name());
    return false;
}

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms each (about 4.7 MB, made
// up front). Our scenes touch a few dozen pairs at once; past the pool, Bullet allocates from the heap.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// The squared limit 1e-12 is a distance of one millionth of a unit. The outer absolute value of
// the dot product is needed because a quaternion and its negative are the same rotation, giving 1
// or -1. The tolerance absorbs rounding when a body and its colliders move together.
bool nearlyEqual(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.f) < 1e-7f;
}

} // namespace

// The Bullet world keeps raw pointers to the configuration, dispatcher, broadphase and solver, so
// these have to exist before it and outlive it. The same goes for the pair filter handed to the
// pair cache.
PhysicsWorld::PhysicsWorld(Scene&)
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      filter_(std::make_unique<PairFilter>()), contacts_(std::make_unique<ContactTracker>()),
      probeSphere_(std::make_unique<btSphereShape>(1.f)), probe_(std::make_unique<btCollisionObject>()) {
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static colliders only move when game code moves them, and then we update their boxes ourselves.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(bt::vec(Physics::gravity()));
    // The probe is never added to the world. overlapSphere resizes and places it for each call, so
    // rays and bodies don't meet it.
    probe_->setCollisionShape(probeSphere_.get());
    // The versions are noted together with the gravity just read, so the first step doesn't apply
    // settings again that are already in place.
    seenMatrix_ = Physics::matrixVersion();
    seenGravity_ = Physics::gravityVersion();
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the scene's systems go; anything left is only unhooked.
    for (Collider* c : colliders_) {
        // Bullet must let go of the object before reset frees it; the other order would leave a
        // dangling pointer in the world.
        if (c->standalone_) world_->removeCollisionObject(c->standalone_.get());
        c->standalone_.reset();
        c->inCompound_ = false;
        c->body_ = nullptr;
        c->world_ = nullptr;
        c->worldIndex_ = -1;
    }
    for (Rigidbody* rb : bodies_) {
        // The body object itself stays with the Rigidbody component. Only bodies that rebuildBody
        // has put into the world may be removed from it.
        if (rb->inWorld_) world_->removeRigidBody(rb->body_.get());
        rb->inWorld_ = false;
        rb->colliders_.clear();
        rb->world_ = nullptr;
        rb->worldIndex_ = -1;
    }
}

Vec3 PhysicsWorld::gravity() const { return bt::vec(world_->getGravity()); }

// Refuses non-finite values and keeps the old gravity. Called by physicsStep when the process-wide
// gravity version has moved on.
void PhysicsWorld::setGravity(const Vec3& g) {
    if (!math::isFinite(g)) {
        Log::errorf("Physics: gravity ({}, {}, {}) refused: not finite", g.x, g.y, g.z);
        return;
    }
    world_->setGravity(bt::vec(g));
    // Bullet only tells awake bodies; sleeping ones would keep the old pull when they wake.
    for (Rigidbody* rb : bodies_) {
        // No step has a negative dt, so -1 makes beforeStep work out the damping again for this
        // body.
        rb->dampingDt_ = -1.f;
        if (rb->body_) rb->applyProperties();
        if (rb->inWorld_ && rb->dynamic()) rb->body_->activate(true);
    }
}

// ---- Registration ----

void PhysicsWorld::addCollider(Collider& c) {
    // Adding twice does nothing, which keeps one entry per collider in the lists.
    if (c.world_ == this) return;
    c.world_ = this;
    c.worldIndex_ = int(colliders_.size());
    colliders_.push_back(&c);
    // The two arrays run in step: entry i of one belongs to entry i of the other. Each change to
    // one must be made to both, as syncTransforms compares versions through the shared index.
    colliderTransforms_.push_back(&c.transform());
    attach(c);
    dirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    // Contacts are forgotten first, while the collider still has its body and its Bullet object.
    contacts_->forget(c);
    detach(c);
    if (c.worldIndex_ >= 0 && size_t(c.worldIndex_) < colliders_.size() &&
        colliders_[size_t(c.worldIndex_)] == &c) {
        // The last entry takes the freed slot, so removal costs the same at any list size: taking
        // index 1 out of four moves entry 3 to 1. The moved collider must learn its new index. If
        // the collider is itself the last, this assigns it to itself, and its index is cleared
        // below.
        colliders_[size_t(c.worldIndex_)] = colliders_.back();
        colliderTransforms_[size_t(c.worldIndex_)] = colliderTransforms_.back();
        colliders_[size_t(c.worldIndex_)]->worldIndex_ = c.worldIndex_;
        colliders_.pop_back();
        colliderTransforms_.pop_back();
    }
    c.worldIndex_ = -1;
    c.world_ = nullptr;
    dirty_ = true;
    // Delivery comes last, when the lists and the collider's own fields are consistent again.
    contacts_->deliver();
}

// Registers the body and fills in its Bullet counterpart, but doesn't add it to the Bullet world
// yet. That happens in rebuildBody at the next sync, once its colliders are known.
void PhysicsWorld::addRigidbody(Rigidbody& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    rb.worldIndex_ = int(bodies_.size());
    bodies_.push_back(&rb);
    // The Bullet body is made once and kept when the component leaves and comes back. The mass and
    // inertia given here are provisional; rebuildBody sets the real ones.
    if (!rb.body_) {
        rb.compound_ = std::make_unique<btCompoundShape>();
        rb.empty_ = std::make_unique<btEmptyShape>();
        // There is no motion state (the null argument), so poses are set on the body directly and
        // writeBack reads them from it.
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.empty_.get(), btVector3(1, 1, 1));
        rb.body_ = std::make_unique<btRigidBody>(info);
        rb.body_->setUserIndex(kBodyTag);
        rb.body_->setUserPointer(&rb);
        // Adding one keeps 0 free for colliders without a group. The body's standalone pieces get
        // the same number, so PairFilter can tell that they belong together.
        rb.body_->setUserIndex2(int(rb.handleIndex()) + 1);
        rb.body_->setLinearVelocity(bt::vec(rb.velocity_));
        rb.body_->setAngularVelocity(bt::vec(rb.angularVelocity_));
    }
    rb.body_->setWorldTransform(bt::pose(rb.transform().position(), rb.transform().rotation()));
    rb.applyProperties();
    rb.rebuild_ = true;
    dirty_ = true;
    // Colliders already in the world below this body now belong to it.
    for (Collider* c : colliders_)
        if (c->joinsRigidbody() && c->body_ != &rb && c->transform().isChildOf(rb.transform()) &&
            findBody(*c) == &rb) {
            // Moving a collider between bodies changes the bodies' lists but not colliders_, so
            // the loop around it stays valid. findBody has the last word, so a body closer to the
            // collider keeps it.
            detach(*c);
            attach(*c);
        }
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    // A copy, because detach erases from the body's own list while this loop runs.
    std::vector<Collider*> mine = rb.colliders_;
    for (Collider* c : mine)
        detach(*c);
    if (rb.inWorld_) world_->removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
    // The velocities are saved on the component after Bullet's last word on them.
    rb.velocity_ = bt::vec(rb.body_->getLinearVelocity());
    rb.angularVelocity_ = bt::vec(rb.body_->getAngularVelocity());
    if (rb.worldIndex_ >= 0 && size_t(rb.worldIndex_) < bodies_.size() &&
        bodies_[size_t(rb.worldIndex_)] == &rb) {
        bodies_[size_t(rb.worldIndex_)] = bodies_.back();
        bodies_[size_t(rb.worldIndex_)]->worldIndex_ = rb.worldIndex_;
        bodies_.pop_back();
    }
    rb.worldIndex_ = -1;
    // Must be cleared before the colliders are attached again: findBody only accepts bodies of
    // this world, and would otherwise hand them back to the one that is leaving.
    rb.world_ = nullptr;
    // Its colliders go to the next body up, or become static.
    for (Collider* c : mine)
        if (c->world_ == this) attach(*c);
    dirty_ = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.world_ != this) return;
    // A collider inside a compound has no standalone object and counts as solid, which is right
    // since triggers never join a compound.
    bool wasTrigger = c.standalone_ && !c.standalone_->hasContactResponse();
    if (wasTrigger != c.trigger_) contacts_->forget(c); // a contact can't turn into an overlap or back
    // Detaching comes before the shape is freed, because the compound or the standalone object
    // still points at it. Attaching then builds a new shape and chooses again between compound and
    // standalone.
    detach(c);
    c.shape_.reset();
    attach(c);
    dirty_ = true;
    contacts_->deliver();
}

void PhysicsWorld::rigidbodyChanged(Rigidbody& rb) {
    if (rb.world_ != this) return;
    // Only flags the work, so several property changes before the next sync cost a single rebuild.
    rb.rebuild_ = true;
    dirty_ = true;
}

// Walks up from the collider's own object, so the nearest body wins. Bodies not registered in this
// world are passed over, and null means the collider stands without a body.
Rigidbody* PhysicsWorld::findBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this) return rb;
    return nullptr;
}

// The scale is taken without its sign and remembered, so syncCollider can tell when the shape is
// out of date. The user pointer is how colliderOf gets from a compound's child back to its
// collider. The result may be null.
void PhysicsWorld::buildShape(Collider& c) {
    c.syncedScale_ = absScale(c.transform());
    c.shape_ = c.buildShape(c.syncedScale_);
    if (c.shape_) c.shape_->setUserPointer(&c);
}

// Decides where a collider lives. Solid and convex under a body means a place in the compound;
// triggers, concave shapes and colliders without a body get a standalone object. Expects a
// detached collider, as it overwrites the body link and adds to the body's list.
void PhysicsWorld::attach(Collider& c) {
    Rigidbody* rb = c.joinsRigidbody() ? findBody(c) : nullptr;
    c.body_ = rb;
    if (rb) rb->colliders_.push_back(&c);
    if (!c.shape_) buildShape(c);
    c.syncedVersion_ = c.transform().version();
    c.syncedLayer_ = c.object().layer();
    c.syncedParent_ = c.transform().parent();
    c.syncedRoot_ = rootOf(c.transform());
    // Without a shape the collider still belongs to its body's list but has nothing in Bullet, so
    // no contact or query finds it.
    if (!c.shape_) return;
    if (rb && !c.trigger_ && !c.concave()) {
        // Only marks the membership. The shape enters the compound when rebuildBody runs at the
        // next sync, which also finds the new centre of mass.
        c.inCompound_ = true;
        rb->rebuild_ = true;
        dirty_ = true;
        return;
    }
    if (rb && !c.trigger_ && c.concave() && rb->dynamic())
        Log::warningf("Physics: the mesh or terrain collider on '{}' is under a moving rigid body; it senses "
                      "but doesn't push",
                      c.object().name());
    addStandalone(c);
}

void PhysicsWorld::addStandalone(Collider& c) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape_.get());
    o->setUserPointer(&c);
    o->setUserIndex(kColliderTag);
    // True for pieces that follow a body and for colliders that never join one. Only a collider
    // that could join a body but has none is static.
    const bool moving = c.body_ || !c.joinsRigidbody();
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // A body with handle index 6 gives its pieces 7, the number on the body itself, so they don't
    // pair with it. A collider that never joins a body uses its own handle the same way, and a
    // static one gets 0.
    int group =
        c.body_ ? int(c.body_->handleIndex()) + 1 : (!c.joinsRigidbody() ? int(c.handleIndex()) + 1 : 0);
    o->setUserIndex2(group);
    // Moving pieces never sleep; solid statics sleep so resting bodies next to them cost nothing.
    if (moving || c.trigger_)
        o->forceActivationState(DISABLE_DEACTIVATION);
    else
        o->forceActivationState(ISLAND_SLEEPING);
    o->setFriction(c.friction_);
    o->setRestitution(c.bounciness_);
    // A non-finite pose puts the object at the origin for now. The next finite change of the
    // transform moves it into place through syncCollider.
    o->setWorldTransform(finitePose(c.transform(), "collider") ? colliderPose(c)
                                                               : btTransform::getIdentity());
    // The world keeps a raw pointer; ownership goes to the collider in the next statement.
    world_->addCollisionObject(o.get(), groupOf(c.syncedLayer_), maskOf(c.syncedLayer_));
    c.standalone_ = std::move(o);
    // A solid static may appear right inside or under a sleeping body, which would not react until
    // woken.
    if (!moving && !c.trigger_) wakeAround(*c.standalone_);
}

// Undoes attach for both kinds of membership but keeps the shape, so the collider can be attached
// elsewhere without building it again. A caller that wants a new shape resets it afterwards.
void PhysicsWorld::detach(Collider& c) {
    if (c.inCompound_) {
        // Taken out at once, not at the next rebuild, because the caller may free the shape right
        // after this.
        if (c.body_ && c.body_->compound_) c.body_->compound_->removeChildShape(c.shape_.get());
        if (c.body_) c.body_->rebuild_ = true;
        c.inCompound_ = false;
        dirty_ = true;
    }
    if (c.standalone_) {
        // Waking comes before the removal, while the object still marks the place where bodies may
        // rest on it.
        if (c.standalone_->isStaticObject() && c.standalone_->hasContactResponse())
            wakeAround(*c.standalone_);
        world_->removeCollisionObject(c.standalone_.get());
        c.standalone_.reset();
    }
    if (c.body_) {
        auto& v = c.body_->colliders_;
        v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    }
    c.body_ = nullptr;
}

void PhysicsWorld::setFilter(btCollisionObject& o, int layer, bool inWorld) {
    btBroadphaseProxy* p = o.getBroadphaseHandle();
    if (!inWorld || !p) return;
    p->m_collisionFilterGroup = groupOf(layer);
    p->m_collisionFilterMask = maskOf(layer);
    // New proxy, fresh pairs: pairs the new filter refuses go, ones it allows are found again.
    world_->refreshBroadphaseProxy(&o);
}

// Searches a box grown by 0.05 on each side, so a shape spanning 0 to 1 looks from -0.05 to 1.05.
// That way bodies that only rest against the surface are found too.
void PhysicsWorld::wakeAround(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    WakeBodies cb;
    broadphase_->aabbTest(lo - btVector3(0.05f, 0.05f, 0.05f), hi + btVector3(0.05f, 0.05f, 0.05f), cb);
}

// ---- Bodies ----

void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    btRigidBody& body = *rb.body_;
    // Taken out first and added again at the end, because Bullet sorts a body by its flags and
    // filter when it is added.
    if (rb.inWorld_) world_->removeRigidBody(&body);
    rb.inWorld_ = false;
    btCompoundShape& cp = *rb.compound_;
    while (cp.getNumChildShapes() > 0)
        cp.removeChildShapeByIndex(cp.getNumChildShapes() - 1);

    const Transform& t = rb.transform();
    const bool finite = finitePose(t, "rigid body");
    // With a non-finite pose the body is built at the origin without rotation, and colliders with
    // such poses are left out of the compound.
    const Vec3 pos = finite ? t.position() : Vec3(0);
    const Quat rot = finite ? t.rotation() : math::identity();
    const Quat inv = glm::inverse(rot);
    // Volume-weighted middle of the colliders, in the body's unscaled frame.
    Vec3 sum(0);
    float weight = 0;
    std::vector<Collider*> parts;
    for (Collider* c : rb.colliders_)
        if (c->inCompound_ && finitePose(c->transform(), "collider")) parts.push_back(c);
    for (Collider* c : parts) {
        btVector3 lo, hi;
        c->shape_->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 d = hi - lo;
        // The volume is that of the shape's bounding box. The lower limit keeps a flat shape from
        // weighing nothing, which would lead to a division by zero if all were flat.
        float w = std::max(float(d.x() * d.y() * d.z()), 1e-9f);
        sum += (inv * (bt::position(colliderPose(*c)) - pos)) * w;
        weight += w;
    }
    // Boxes of volume 1 at x = 0 and volume 3 at x = 4 give (0 + 12) / 4 = 3. Without colliders
    // the centre is the body's origin.
    rb.autoCom_ = weight > 0 ? sum / weight : Vec3(0);
    // Bullet takes a body's origin as its centre of mass, so the frame sits there and not at the
    // transform. A body at (10, 0, 0) with its centre at (0, 1, 0) gets its frame at (10, 1, 0),
    // and a collider at (10, 3, 0) becomes a child at (0, 2, 0).
    const btTransform frame = bt::pose(pos + rot * rb.comLocal(), rot);
    const btTransform toLocal = frame.inverse();
    for (Collider* c : parts) {
        cp.addChildShape(toLocal * colliderPose(*c), c->shape_.get());
        c->syncedVersion_ = c->transform().version();
    }
    const bool hasShape = cp.getNumChildShapes() > 0;
    // A compound without children has no usable bounds, so the empty shape stands in for it.
    body.setCollisionShape(hasShape ? static_cast<btCollisionShape*>(&cp) : rb.empty_.get());
    if (rb.dynamic()) {
        btVector3 inertia(0, 0, 0);
        if (hasShape)
            cp.calculateLocalInertia(rb.mass_, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * rb.mass_);
        body.setMassProps(rb.mass_, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Left over from a kinematic phase. Bullet ignores ordinary state changes while
        // deactivation is disabled, so the state has to be forced, or the body would never sleep
        // again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    } else {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
    // The first collider's surface speaks for the whole body: Bullet keeps one per object.
    for (Collider* c : rb.colliders_)
        if (c->inCompound_) {
            body.setFriction(c->friction_);
            body.setRestitution(c->bounciness_);
            break;
        }
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    rb.applyProperties();
    rb.syncedLayer_ = rb.object().layer();
    // A body with no collider still falls, but touches nothing and no query finds it.
    world_->addRigidBody(&body, hasShape ? groupOf(rb.syncedLayer_) : 0,
                         hasShape ? maskOf(rb.syncedLayer_) : 0);
    rb.applyProperties(); // adding resets gravity to the world's
    rb.inWorld_ = true;
    rb.syncedVersion_ = t.version();
    rb.rebuild_ = false;
}

void PhysicsWorld::syncBody(Rigidbody& rb) {
    const Transform& t = rb.transform();
    // Noted before the pose is checked, so a non-finite pose is logged once per change and not at
    // each sync.
    rb.syncedVersion_ = t.version();
    if (!finitePose(t, "rigid body")) return;
    const Quat rot = t.rotation();
    // The same frame as in rebuildBody: the transform's pose shifted to the centre of mass.
    const btTransform frame = bt::pose(t.position() + rot * rb.comLocal(), rot);
    btRigidBody& body = *rb.body_;
    if (rb.dynamic()) {
        // Game code moved it: a teleport, not a sweep.
        body.setWorldTransform(frame);
        body.setInterpolationWorldTransform(frame);
        body.activate(true);
    } else {
        // Kinematic: Bullet works out the velocity from the old pose to this one during the step.
        body.setWorldTransform(frame);
    }
    // A query may follow before any step, and it finds the body only if its broadphase box is
    // already at the new place.
    if (rb.inWorld_) world_->updateSingleAabb(&body);
}

// Handles the possible changes from the largest to the smallest: another body, another scale, then
// just another pose. The first two attach the collider afresh, which sets its pose as well, so
// they return early.
void PhysicsWorld::syncCollider(Collider& c) {
    const Transform& t = c.transform();
    c.syncedVersion_ = t.version();
    if (!finitePose(t, "collider")) return;
    // Moved to another place in the hierarchy: it may belong to another body now.
    if (t.parent() != c.syncedParent_.get() || rootOf(t) != c.syncedRoot_.get()) {
        c.syncedParent_ = t.parent();
        c.syncedRoot_ = rootOf(t);
        if (c.joinsRigidbody() && findBody(c) != c.body_) {
            detach(c);
            attach(c);
            return;
        }
    }
    if (absScale(t) != c.syncedScale_) { // a new scale needs a new shape
        // The old shape must leave the compound or the standalone object before it is freed;
        // attach then builds one for the new scale.
        detach(c);
        c.shape_.reset();
        attach(c);
        return;
    }
    // If the body isn't in the world yet there is nothing to move, as rebuildBody will place the
    // child from its current pose.
    if (c.inCompound_ && c.body_ && c.body_->inWorld_) {
        Rigidbody& rb = *c.body_;
        const Transform& bt_ = rb.transform();
        const Quat rot = bt_.rotation();
        const btTransform frame = bt::pose(bt_.position() + rot * rb.comLocal(), rot);
        const btTransform local = frame.inverse() * colliderPose(c);
        btCompoundShape& cp = *rb.compound_;
        // The child is found by its shape pointer, because the compound's order needn't match the
        // body's collider list.
        for (int i = 0; i < cp.getNumChildShapes(); ++i)
            if (cp.getChildShape(i) == c.shape_.get()) {
                // When body and collider move together the local pose stays the same, so nothing
                // is touched and the body isn't woken for it.
                if (!nearlyEqual(cp.getChildTransform(i), local)) {
                    cp.updateChildTransform(i, local, true);
                    world_->updateSingleAabb(rb.body_.get());
                    rb.body_->activate(true);
                }
                break;
            }
    } else if (c.standalone_) {
        btCollisionObject& o = *c.standalone_;
        // Only a sleeping body can rest on a static collider without noticing that it moved.
        const bool solidStatic = o.isStaticObject() && o.hasContactResponse() && anySleeping_;
        if (solidStatic) wakeAround(o); // bodies resting on it at the old place
        o.setWorldTransform(colliderPose(c));
        world_->updateSingleAabb(&o);
        // The second call uses the new pose and reaches bodies the collider was moved into or
        // under.
        if (solidStatic) wakeAround(o);
    }
}

// The offset turns with the transform even for an upright collider; only the shape's own rotation
// is dropped. Scale isn't part of the pose, as it is already built into the shape and the offset.
btTransform PhysicsWorld::colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    const Quat rot = t.rotation();
    const Vec3 p = t.position() + rot * c.shapeOffset(absScale(t));
    return bt::pose(p, c.upright() ? math::identity() : rot);
}

// The way back from a Bullet object to a collider, used by the ray and overlap callbacks. A body
// without colliders carries the empty shape, which isn't a compound, and gives null.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kBodyTag) {
        const btCollisionShape* s = o->getCollisionShape();
        if (!s || !s->isCompound()) return nullptr;
        auto* cp = static_cast<const btCompoundShape*>(s);
        int n = cp->getNumChildShapes();
        if (n == 0) return nullptr;
        // An index out of range, such as the -1 from childIndex, falls back to the first child, so
        // the caller still gets a collider of the right body.
        if (child < 0 || child >= n) child = 0;
        return static_cast<Collider*>(cp->getChildShape(child)->getUserPointer());
    }
    if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
    return nullptr;
}

// The value beforeStep stored, since the body's current velocity already includes what the
// collisions did to it.
Vec3 PhysicsWorld::velocityBeforeStep(const Rigidbody& rb) { return rb.prevVelocity_; }

void PhysicsWorld::syncTransforms() {
    // The usual way out: with no flag set and no transform in the process changed since the last
    // sync, a query pays only for this comparison.
    if (!dirty_ && Transform::changeCount() == seenChanges_) return;
    // Cleared before the work, so a flag raised during the passes survives and leads to another
    // sync.
    dirty_ = false;
    anySleeping_ = false;
    for (Rigidbody* rb : bodies_)
        if (rb->inWorld_ && rb->body_ && !rb->body_->isActive()) anySleeping_ = true;
    // Bodies go before colliders, because a child's place in the compound is worked out from its
    // body's pose.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& rb = *bodies_[i];
        if (rb.rebuild_)
            rebuildBody(rb);
        else if (rb.transform().version() != rb.syncedVersion_)
            syncBody(rb);
    }
    // Reading versions through the separate transform array avoids touching each collider when
    // only a few have moved.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliderTransforms_[i]->version() != colliders_[i]->syncedVersion_) syncCollider(*colliders_[i]);
    // A scale change above may have asked for a body rebuild.
    for (Rigidbody* rb : bodies_)
        if (rb->rebuild_) rebuildBody(*rb);
    // Taken at the end, so everything handled above counts as seen.
    seenChanges_ = Transform::changeCount();
}

// Asked before the world writes to transforms itself. Only if nothing was pending may ownWrite
// mark those writes as seen.
bool PhysicsWorld::cleanBeforeOwnWrite() const { return !dirty_ && Transform::changeCount() == seenChanges_; }

void PhysicsWorld::ownWrite(bool clean) {
    // If the count was 100 and seen, and writing bodies back takes it to 103, 103 becomes the seen
    // value and the next query needn't sync. If game changes were pending, the old value stays, so
    // they are still picked up.
    if (clean) seenChanges_ = Transform::changeCount();
}

// Layers don't show up in the transform count, so each step compares them here. A matrix change
// refreshes every object, since any mask may differ; otherwise only those whose layer changed.
void PhysicsWorld::refreshFilters() {
    const bool matrix = seenMatrix_ != Physics::matrixVersion();
    seenMatrix_ = Physics::matrixVersion();
    for (Collider* c : colliders_) {
        int layer = c->object().layer();
        if (!matrix && layer == c->syncedLayer_) continue;
        c->syncedLayer_ = layer;
        if (c->standalone_) setFilter(*c->standalone_, layer, true);
    }
    for (Rigidbody* rb : bodies_) {
        int layer = rb->object().layer();
        if (!matrix && layer == rb->syncedLayer_) continue;
        rb->syncedLayer_ = layer;
        // A compound has one proxy, so the body's own layer decides its pairs, whatever the layers
        // of its colliders. A body without children keeps the empty filter from rebuildBody.
        if (rb->inWorld_ && rb->compound_->getNumChildShapes() > 0) setFilter(*rb->body_, layer, true);
    }
}

// ---- Stepping ----

void PhysicsWorld::beforeStep(float dt) {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        btRigidBody& body = *rb->body_;
        // Stored for kinematic bodies too, before the step can change it, for velocityBeforeStep.
        rb->prevVelocity_ = bt::vec(body.getLinearVelocity());
        if (!rb->dynamic()) continue;
        // The powers are worked out only when the step length changes or -1 has asked for it.
        if (rb->dampingDt_ != dt) {
            // Bullet scales velocity by (1 - d)^dt; pick d so a step scales it by 1 / (1 + drag * dt).
            auto damping = [dt](float drag) {
                // Drag 1 at a step of 0.02 should scale by 1 / 1.02 = 0.980. That gives d = 1 -
                // 1.02^-50, about 0.628, and Bullet's 0.372^0.02 is 0.980 again. No drag or a
                // negative one means no damping.
                return drag <= 0.f ? 0.f : std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
            };
            body.setDamping(damping(rb->drag_), damping(rb->angularDrag_));
            rb->dampingDt_ = dt;
        }
    }
}

void PhysicsWorld::writeBack() {
    // Has to be read before the first transform is written, as each write below moves the change
    // count.
    const bool clean = cleanBeforeOwnWrite();
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_ || !rb->dynamic()) continue;
        btRigidBody& body = *rb->body_;
        // Sleeping bodies haven't moved, so their transforms and versions are left alone.
        if (!body.isActive()) continue;
        const btTransform& f = body.getWorldTransform();
        const Quat rot = glm::normalize(bt::rotation(f));
        // A body that Bullet has driven to a non-finite pose is skipped, and its transform keeps
        // the last good one.
        if (!math::isFinite(bt::position(f)) || !math::isFinite(rot)) continue;
        Transform& t = rb->transform();
        // The reverse of the frame in rebuildBody: a frame at (10, 1, 0) with the centre at (0, 1,
        // 0) puts the transform back at (10, 0, 0).
        t.setPositionAndRotation(bt::position(f) - rot * rb->comLocal(), rot);
        // Without this the next sync would take the world's own write for a teleport by game code.
        rb->syncedVersion_ = t.version();
        for (Collider* c : rb->colliders_) {
            // Children of the compound moved with the body in Bullet already, so noting their new
            // version is enough.
            if (c->inCompound_)
                c->syncedVersion_ = c->transform().version();
            else
                syncCollider(*c); // its own triggers and meshes follow the body now
        }
    }
    ownWrite(clean);
}

void PhysicsWorld::physicsStep(float dt) {
    // A zero, negative or non-finite step is ignored, which also protects the division by dt in
    // beforeStep.
    if (!std::isfinite(dt) || dt <= 0.f) return;
    syncTransforms();
    refreshFilters();
    if (seenGravity_ != Physics::gravityVersion()) {
        seenGravity_ = Physics::gravityVersion();
        // Comes before beforeStep, because it resets the stored step length that the damping
        // depends on.
        setGravity(Physics::gravity());
    }
    beforeStep(dt);
    // With no substeps allowed Bullet advances once by exactly dt, without saving up time or
    // interpolating poses.
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    writeBack();
    // Reads the contacts after the write-back, when the transforms show the poses of this step.
    // Passing them on is left to physicsEvents.
    contacts_->collect(*dispatcher_);
}

void PhysicsWorld::physicsEvents() { contacts_->deliver(); }

// ---- Queries ----

bool PhysicsWorld::refuse(const char* what, const Vec3& origin, const Vec3& direction,
                          float maxDistance) const {
    // Only NaN is refused for the distance. Infinity is the default in the public queries and is
    // cut to kMaxRayLength by the callers.
    if (!math::isFinite(origin) || !math::isFinite(direction) || std::isnan(maxDistance)) {
        Log::errorf("Physics.{}: non-finite origin, direction or distance refused", what);
        return true;
    }
    // This is the squared length, so directions shorter than 1e-10 are refused. Normalizing such a
    // vector could divide by zero.
    if (glm::dot(direction, direction) < 1e-20f) {
        Log::warningf("Physics.{}: zero direction; nothing to cast along", what);
        return true;
    }
    return false;
}

void PhysicsWorld::fillHit(RaycastHit& out, const Collider* c, const Vec3& point, const Vec3& normal,
                           float distance) const {
    out.point = point;
    out.normal = math::normalized(normal);
    out.distance = distance;
    out.collider = const_cast<Collider*>(c);
    out.rigidbody = c ? c->attachedRigidbody() : nullptr;
    // When the collider belongs to a body the hit names the body's transform, not the collider's
    // own; out.collider still gives the exact piece.
    out.transform = out.rigidbody ? &out.rigidbody->transform() : (c ? &c->transform() : nullptr);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                           uint32_t layerMask, QueryTriggers triggers) {
    if (refuse("raycast", origin, direction, maxDistance)) return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    // Zero and negative distances end here without a log line and count as no hit.
    if (!(length > 0.f)) return false;
    syncTransforms();
    const Vec3 dir = glm::normalize(direction);
    const btVector3 from = bt::vec(origin), to = bt::vec(origin + dir * length);
    ClosestRay cb({layerMask, triggers == QueryTriggers::Collide});
    // The direction has been normalized, so the distance is the hit fraction times the length: 0.2
    // on a ray of 50 is 10, however long the given direction was.
    world_->rayTest(from, to, cb);
    if (!cb.collider) return false;
    if (hit)
        fillHit(*hit, cb.collider, bt::vec(from.lerp(to, cb.m_closestHitFraction)), bt::vec(cb.normal),
                float(cb.m_closestHitFraction) * length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    if (refuse("raycastAll", origin, direction, maxDistance)) return out;
    const float length = std::min(maxDistance, kMaxRayLength);
    if (!(length > 0.f)) return out;
    syncTransforms();
    const Vec3 dir = glm::normalize(direction);
    const btVector3 from = bt::vec(origin), to = bt::vec(origin + dir * length);
    AllRays cb({layerMask, triggers == QueryTriggers::Collide});
    world_->rayTest(from, to, cb);
    // One entry for each collider that was hit, in the order Bullet met them.
    out.resize(cb.hits.size());
    for (size_t i = 0; i < cb.hits.size(); ++i)
        fillHit(out[i], cb.hits[i].collider, bt::vec(from.lerp(to, cb.hits[i].fraction)),
                bt::vec(cb.hits[i].normal), float(cb.hits[i].fraction) * length);
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!math::isFinite(center) || !std::isfinite(radius) || radius < 0.f) {
        Log::errorf("Physics.overlapSphere: centre or radius {} refused (non-finite or negative)", radius);
        return out;
    }
    syncTransforms();
    // A radius of 0 is allowed and becomes a tiny sphere, which works as a point test. All overlap
    // queries share this one probe, so two of them must not run at the same time.
    static_cast<btSphereShape&>(*probeSphere_).setUnscaledRadius(std::max(radius, 1e-4f));
    probe_->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(center)));
    Overlaps cb({layerMask, triggers == QueryTriggers::Collide}, probe_.get(), out);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    world_->contactTest(probe_.get(), cb);
    return out;
}

// Casts against a single collider, with no regard to layers, triggers or whatever stands in front
// of it.
bool PhysicsWorld::raycastCollider(const Collider& c, const Vec3& origin, const Vec3& direction,
                                   float maxDistance, RaycastHit& hit) {
    if (refuse("Collider.raycast", origin, direction, maxDistance)) return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    if (!(length > 0.f) || !c.shape_) return false;
    syncTransforms();
    // A collider in a compound has no object of its own, so its body's object is passed along, but
    // only this collider's shape is tested.
    const btCollisionObject* o =
        c.standalone_ ? c.standalone_.get() : (c.body_ ? c.body_->body_.get() : nullptr);
    if (!o) return false;
    // For a child the object's transform would be the body's frame, so the collider's own pose is
    // worked out instead.
    btTransform shapePose = c.standalone_ ? o->getWorldTransform() : colliderPose(c);
    const Vec3 dir = glm::normalize(direction);
    const btVector3 from = bt::vec(origin), to = bt::vec(origin + dir * length);
    SingleRay cb;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(o), c.shape_.get(), shapePose, cb);
    if (!cb.hasHit()) return false;
    fillHit(hit, &c, bt::vec(from.lerp(to, cb.m_closestHitFraction)), bt::vec(cb.normal),
            float(cb.m_closestHitFraction) * length);
    return true;
}

} // namespace eng
