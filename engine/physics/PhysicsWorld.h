#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/System.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btTransform;
struct btOverlapFilterCallback;

namespace eng {

class Collider;
class ContactTracker;
class Rigidbody;
class Scene;

/// The scene's physics: a Bullet world stepped by the engine's physics step, its colliders and bodies,
/// queries, and the contact hooks delivered after each step.
class PhysicsWorld : public System {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void physicsStep(float dt) override;
    void physicsEvents() override;

    /// This world's gravity; it starts from Physics::gravity() and follows each change of it from the next
    /// step on.
    Vec3 gravity() const;
    /// Non-finite values are refused with a log line.
    void setGravity(const Vec3& g);

    /// The closest hit along a ray within maxDistance. Infinite rays are cut at kMaxRayLength.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                 uint32_t layerMask, QueryTriggers triggers);
    /// One hit per collider along a ray, unsorted.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggers triggers);
    /// Colliders touching or inside a sphere, each once.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                         QueryTriggers triggers);

    /// Brings Bullet in line with transforms moved by game code since the last look; cheap when nothing
    /// moved.
    void syncTransforms();
    /// Number of steps taken so far.
    long stepCount() const { return steps_; }
    /// Colliders and rigid bodies currently in the world.
    size_t colliderCount() const { return colliders_.size(); }
    size_t rigidbodyCount() const { return bodies_.size(); }

    /// The underlying Bullet world (benchmarks compare against it directly).
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    static constexpr float kMaxRayLength = 10000.f;

    // Component registration: colliders and bodies call these from onEnable and onDisable.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);
    void colliderChanged(Collider& c);    // shape, trigger flag or centre changed
    void rigidbodyChanged(Rigidbody& rb); // mass, kinematic flag or centre of mass changed
    /// Marks a transform write of the physics itself, so it isn't taken for a game-code move.
    void ownWrite(bool clean);
    /// Whether nothing moved since the last sync; pass the answer to ownWrite after writing.
    bool cleanBeforeOwnWrite() const;
    /// The collider behind a Bullet object (and compound child index), or null.
    static Collider* colliderOf(const btCollisionObject* o, int childIndex);
    /// Collider world pose (shape origin), from its object's transform.
    static btTransform colliderPose(const Collider& c);
    /// A body's linear velocity at the start of the last step (contacts report it).
    static Vec3 velocityBeforeStep(const Rigidbody& rb);
    /// A ray against one collider only.
    bool raycastCollider(const Collider& c, const Vec3& origin, const Vec3& direction, float maxDistance,
                         RaycastHit& hit);

    /// The contact pairs of the last step and the events waiting for delivery.
    ContactTracker& contacts() { return *contacts_; }

  private:
    void attach(Collider& c);
    void detach(Collider& c);
    void buildShape(Collider& c);
    void addStandalone(Collider& c);
    void setFilter(btCollisionObject& o, int layer, bool inWorld);
    void rebuildBody(Rigidbody& rb);
    Rigidbody* findBody(const Collider& c) const;
    void syncCollider(Collider& c);
    void syncBody(Rigidbody& rb);
    void refreshFilters();
    void beforeStep(float dt);
    void writeBack();
    void wakeAround(const btCollisionObject& o);
    void fillHit(RaycastHit& out, const Collider* c, const Vec3& point, const Vec3& normal,
                 float distance) const;
    bool refuse(const char* what, const Vec3& origin, const Vec3& direction, float maxDistance) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<btCollisionShape> probeSphere_;
    std::unique_ptr<btCollisionObject> probe_;
    std::vector<Collider*> colliders_;
    // Each collider's transform, side by side with colliders_: the check for moved ones, made before every
    // query, reads these without going through each component.
    std::vector<const Transform*> colliderTransforms_;
    std::vector<Rigidbody*> bodies_;
    bool anySleeping_ =
        true; // refreshed by syncTransforms; moving statics wake sleepers only when there are some
    uint64_t seenChanges_ = ~0ull;
    uint32_t seenMatrix_ = 0;
    uint32_t seenGravity_ = 0;
    bool dirty_ = true;
    long steps_ = 0;
};

} // namespace eng
