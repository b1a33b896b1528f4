#include "engine/physics/CharacterController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

const Vec3 kUp(0, 1, 0);
constexpr int kMaxSlides = 5;
constexpr float kTiny = 1e-5f;

bool ownPart(const Collider* c, const Transform& self) { return c && c->transform().isChildOf(self); }

// A collider standing alone below the controller (an animal's hit zones): skipped before any narrow phase.
// A body's compound may mix in others' parts, so bodies are still sorted per hit.
bool ownObject(const btCollisionObject* o, const Transform& self) {
    return !o->getCollisionShape()->isCompound() && ownPart(PhysicsWorld::colliderOf(o, -1), self);
}

// Closest solid thing in the capsule's way: skips itself, its own children, triggers and filtered layers.
// Triangle meshes and terrain are only collected here and swept by hand afterwards (see TriangleSweep).
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    const Transform* selfTransform;
    btVector3 dir;
    Collider* collider = nullptr;
    mutable std::vector<const btCollisionObject*> concave;
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s, const Transform* st)
        : ClosestConvexResultCallback(from, to), self(s), selfTransform(st), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == self || !o->hasContactResponse() || !ConvexResultCallback::needsCollision(p)) return false;
        if (ownObject(o, *selfTransform)) return false;
        if (o->getCollisionShape()->isConcave()) {
            concave.push_back(o);
            return false;
        }
        return true;
    }
    bool take(const btCollisionObject* o, int child, btVector3 n, const btVector3& point, btScalar fraction) {
        if (n.length2() < 1e-12f) return false;
        n.normalize();
        if (n.dot(dir) > 0) n = -n; // the surface faces the capsule
        Collider* c = PhysicsWorld::colliderOf(o, child);
        if (ownPart(c, *selfTransform)) return false;
        m_closestHitFraction = fraction;
        m_hitCollisionObject = o;
        m_hitNormalWorld = n;
        m_hitPointWorld = point;
        collider = c;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        btVector3 n = inWorld ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return take(r.m_hitCollisionObject, child, n, r.m_hitPointLocal, r.m_hitFraction)
                   ? r.m_hitFraction
                   : m_closestHitFraction;
    }
};

// Closest point on triangle abc to p (after Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Squared distance between segments p1q1 and p2q2 (after Ericson, 5.1.9).
btScalar segmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                          const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) return r.length2();
    if (a <= 1e-12f) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= 1e-12f) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), den = a * e - b * b;
            s = den > 1e-12f ? btClamped((b * f - c * e) / den, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// Squared distance between segment pq and triangle t, with n the triangle's unit normal.
btScalar segmentTriangleDistance2(const btVector3& p, const btVector3& q, const btVector3* t,
                                  const btVector3& n) {
    const btScalar dp = n.dot(p - t[0]), dq = n.dot(q - t[0]);
    if ((dp <= 0) != (dq <= 0)) { // crosses the plane: inside the triangle means touching
        const btVector3 x = p + (q - p) * (dp / (dp - dq));
        if ((closestOnTriangle(x, t[0], t[1], t[2]) - x).length2() < 1e-12f) return 0;
    }
    btScalar best = (closestOnTriangle(p, t[0], t[1], t[2]) - p).length2();
    best = std::min(best, (closestOnTriangle(q, t[0], t[1], t[2]) - q).length2());
    for (int i = 0; i < 3; ++i)
        best = std::min(best, segmentDistance2(p, q, t[i], t[(i + 1) % 3]));
    return best;
}

// Sweeps the capsule against the triangles of one mesh or terrain. Before the exact cast, two cheap tests
// skip a triangle: the capsule stays clear of its plane for the whole sweep (the ground under a walk), or
// of the triangle itself by more than the sweep could close (the ground around it).
struct TriangleSweep : btTriangleConvexcastCallback {
    SweepCallback& out;
    const btCollisionObject* object;
    btVector3 ends[4]; // the capsule's segment ends at the start and the end of the sweep, object-local
    btVector3 midTop, midBottom; // the segment half way through the sweep
    btScalar clearance, reach2;
    // Straight down along the object's own up axis: the bottom sphere's first touch is worked out exactly,
    // which is far cheaper than Bullet's iterative cast (the down pass runs every step of every walker).
    bool vertical = false;
    btScalar drop = 0, sphere = 0;
    TriangleSweep(SweepCallback& o, const btCollisionObject* obj, const btConvexShape* shape,
                  const btTransform& from, const btTransform& to, btScalar halfSegment, btScalar radius)
        : btTriangleConvexcastCallback(shape, from, to, obj->getWorldTransform(),
                                       obj->getCollisionShape()->getMargin()),
          out(o), object(obj), clearance(radius + obj->getCollisionShape()->getMargin() + 0.005f) {
        const btTransform inv = obj->getWorldTransform().inverse();
        const btVector3 move = to.getOrigin() - from.getOrigin();
        drop = move.length();
        const btVector3 localUp = inv.getBasis() * btVector3(0, 1, 0);
        vertical = drop > 1e-6f && move.y() < 0 && std::abs(move.y()) > drop * (1 - 1e-6f) &&
                   localUp.y() > 1 - 1e-6f;
        sphere = radius + obj->getCollisionShape()->getMargin();
        const btVector3 up(0, halfSegment, 0);
        ends[0] = inv * (from.getOrigin() + up);
        ends[1] = inv * (from.getOrigin() - up);
        ends[2] = inv * (to.getOrigin() + up);
        ends[3] = inv * (to.getOrigin() - up);
        midTop = (ends[0] + ends[2]) * 0.5f;
        midBottom = (ends[1] + ends[3]) * 0.5f;
        const btScalar reach = clearance + (to.getOrigin() - from.getOrigin()).length() * 0.5f;
        reach2 = reach * reach;
        m_hitFraction = o.m_closestHitFraction;
    }
    void processTriangle(btVector3* t, int part, int index) override {
        btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
        const btScalar len = n.length();
        if (len < 1e-9f) return;
        n /= len;
        bool above = true, below = true;
        for (const btVector3& e : ends) {
            const btScalar d = n.dot(e - t[0]);
            above = above && d > clearance;
            below = below && d < -clearance;
        }
        if (above || below) return;
        if (segmentTriangleDistance2(midTop, midBottom, t, n) > reach2) return;
        if (vertical && dropOnto(t, n)) return;
        btTriangleConvexcastCallback::processTriangle(t, part, index);
    }
    // First touch of the bottom sphere falling onto triangle t (unit normal n), object-local. False when the
    // capsule already overlaps it at the start: the general cast sorts that case out.
    bool dropOnto(const btVector3* t, btVector3 n) {
        const btVector3 b0 = ends[1]; // bottom sphere centre at the start
        const btScalar r = sphere, r2 = r * r;
        btScalar best = BT_LARGE_FLOAT;
        btVector3 bestPoint(0, 0, 0);
        auto consider = [&](btScalar d, const btVector3& p) {
            if (d < best) {
                best = d;
                bestPoint = p;
            }
        };
        if (n.y() < 0) n = -n;
        if (n.y() > 1e-4f) { // the face itself
            const btScalar d = (n.dot(b0 - t[0]) - r) / n.y();
            const btVector3 p = b0 - btVector3(0, d, 0) - n * r;
            if ((closestOnTriangle(p, t[0], t[1], t[2]) - p).length2() < 1e-10f) consider(d, p);
        }
        for (int i = 0; i < 3; ++i) { // edges: a vertical line meeting a cylinder of radius r
            const btVector3 a = t[i], e = t[(i + 1) % 3] - a, w = b0 - a;
            const btScalar ee = e.length2();
            if (ee < 1e-12f) continue;
            const btScalar we = w.dot(e);
            const btScalar A = 1 - e.y() * e.y() / ee;
            if (A < 1e-6f) continue; // an upright edge is met at its top vertex
            const btScalar B = -2 * w.y() + 2 * we * e.y() / ee;
            const btScalar C = w.length2() - we * we / ee - r2;
            const btScalar disc = B * B - 4 * A * C;
            if (disc < 0) continue;
            const btScalar d = (-B - std::sqrt(disc)) / (2 * A);
            const btScalar s = (w.dot(e) - d * e.y()) / ee;
            if (s >= 0 && s <= 1) consider(d, a + e * s);
        }
        for (int i = 0; i < 3; ++i) { // corners
            const btScalar dx = b0.x() - t[i].x(), dz = b0.z() - t[i].z(), q = dx * dx + dz * dz;
            if (q <= r2) consider(b0.y() - t[i].y() - std::sqrt(r2 - q), t[i]);
        }
        if (best == BT_LARGE_FLOAT) return true; // passes beside it
        if (best < -1e-4f) return false;
        const btScalar fraction = std::max(best, btScalar(0)) / drop;
        if (fraction > 1 || fraction >= out.m_closestHitFraction) return true;
        const btTransform& tw = object->getWorldTransform();
        const btVector3 centre = b0 - btVector3(0, best, 0);
        if (out.take(object, -1, tw.getBasis() * (centre - bestPoint), tw * bestPoint, fraction))
            m_hitFraction = fraction;
        return true;
    }
    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int,
                       int) override {
        // The cast ran in world space, so these are world values despite Bullet's names.
        if (fraction < out.m_closestHitFraction && out.take(object, -1, normal, point, fraction))
            m_hitFraction = fraction;
        return m_hitFraction;
    }
};

// The face under a point, for telling a step's top from the rounded normal at its edge.
struct SurfaceRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    const Transform* selfTransform;
    SurfaceRay(const btVector3& from, const btVector3& to, const btCollisionObject* s, const Transform* st)
        : ClosestRayResultCallback(from, to), self(s), selfTransform(st) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == self || !o->hasContactResponse() || !RayResultCallback::needsCollision(p)) return false;
        return !ownObject(o, *selfTransform);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (ownPart(PhysicsWorld::colliderOf(r.m_collisionObject, child), *selfTransform))
            return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, inWorld);
    }
};

// Collects how far the capsule must move to stop overlapping solid things.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const Transform* selfTransform;
    btVector3 push{0, 0, 0};
    bool any = false;
    PenetrationCallback(const btCollisionObject* s, const Transform* st) : self(s), selfTransform(st) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == self || !o->hasContactResponse() || !ContactResultCallback::needsCollision(p)) return false;
        return !ownObject(o, *selfTransform);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float depth = -float(cp.getDistance());
        if (depth <= 1e-4f) return 0;
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
        if (ownPart(PhysicsWorld::colliderOf(other->getCollisionObject(), other->m_index), *selfTransform))
            return 0;
        // Bullet's normal points from the second object to the first.
        btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // Push just enough for each contact, without adding up contacts of the same face.
        float already = float(push.dot(n));
        if (already < depth) push += n * (depth - already);
        any = true;
        return 0;
    }
};

float horizontalLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

} // namespace

struct CharacterController::Sweep {
    bool hit = false;
    float distance = 0;
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    Collider* collider = nullptr;
};

struct CharacterController::Attempt {
    Vec3 pos{0};
    Vec3 moveDir{0};
    CollisionFlags flags = CollisionFlags::None;
    float groundHeight = -1e30f; // where the down pass found walkable ground
    std::vector<ControllerHit> hits;
};

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

// ---- Settings ----

void CharacterController::setHeight(float h) {
    if (!std::isfinite(h) || h < 0.f) {
        Log::errorf("CharacterController on '{}': height {} refused", object().name(), h);
        return;
    }
    height_ = h;
    lastVersion_ = 0; // the new capsule may overlap something: check before the next move
    shapeChanged();
}

void CharacterController::setRadius(float r) {
    if (!std::isfinite(r) || r <= 0.f) {
        Log::errorf("CharacterController on '{}': radius {} refused", object().name(), r);
        return;
    }
    radius_ = r;
    lastVersion_ = 0;
    shapeChanged();
}

void CharacterController::setSlopeLimit(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::errorf("CharacterController on '{}': slope limit {} refused", object().name(), degrees);
        return;
    }
    slopeLimit_ = math::clamp(degrees, 0.f, 90.f);
}

void CharacterController::setStepOffset(float m) {
    if (!std::isfinite(m) || m < 0.f) {
        Log::errorf("CharacterController on '{}': step offset {} refused", object().name(), m);
        return;
    }
    stepOffset_ = m;
}

void CharacterController::setSkinWidth(float m) {
    if (!std::isfinite(m) || m <= 0.f) {
        Log::errorf("CharacterController on '{}': skin width {} refused", object().name(), m);
        return;
    }
    skinWidth_ = m;
}

float CharacterController::scaledRadius() const {
    Vec3 s = glm::abs(transform().lossyScale());
    return std::max(radius_ * std::max(s.x, s.z), 1e-3f);
}

float CharacterController::scaledHeight() const {
    return std::max(height_ * std::abs(transform().lossyScale().y), 2.f * scaledRadius());
}

std::unique_ptr<btCollisionShape> CharacterController::buildShape(const Vec3&) {
    float r = scaledRadius();
    return std::make_unique<btCapsuleShape>(r, scaledHeight() - 2.f * r);
}

Vec3 CharacterController::shapeOffset(const Vec3& scale) const { return center() * scale; }

Vec3 CharacterController::capsuleCenter() const { return bt::position(PhysicsWorld::colliderPose(*this)); }

bool CharacterController::walkable(const Vec3& n) const {
    return n.y >= std::cos(slopeLimit_ * math::kDeg2Rad) - 1e-4f;
}

// ---- Sweeps ----

CharacterController::Sweep CharacterController::sweep(const Vec3& from, const Vec3& to) const {
    Sweep s;
    if (glm::length(to - from) < 1e-7f) return s;
    const btVector3 a = bt::vec(from), b = bt::vec(to);
    SweepCallback cb(a, b, standaloneObject(), &transform());
    const int layer = object().layer();
    cb.m_collisionFilterGroup = int(1u << layer);
    cb.m_collisionFilterMask = int(Physics::collisionMask(layer));
    const btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
    auto* capsule = static_cast<const btConvexShape*>(shape_.get());
    world()->bullet().convexSweepTest(capsule, ta, tb, cb);
    if (!cb.concave.empty()) {
        btVector3 lo0, hi0, lo1, hi1;
        capsule->getAabb(ta, lo0, hi0);
        capsule->getAabb(tb, lo1, hi1);
        lo0.setMin(lo1);
        hi0.setMax(hi1);
        const btScalar half = scaledHeight() * 0.5f - scaledRadius();
        for (const btCollisionObject* o : cb.concave) {
            TriangleSweep tri(cb, o, capsule, ta, tb, half, scaledRadius());
            btVector3 lo, hi;
            btTransformAabb(lo0, hi0, 0.f, o->getWorldTransform().inverse(), lo, hi);
            static_cast<const btConcaveShape*>(o->getCollisionShape())->processAllTriangles(&tri, lo, hi);
        }
    }
    if (!cb.hasHit()) return s;
    s.hit = true;
    s.distance = float(cb.m_closestHitFraction) * glm::length(to - from);
    s.point = bt::vec(cb.m_hitPointWorld);
    s.normal = bt::vec(cb.m_hitNormalWorld);
    s.collider = cb.collider;
    return s;
}

Vec3 CharacterController::surfaceNormal(const Sweep& s, const Vec3& capsule) const {
    // Straight down onto the point, nudged away from the capsule's axis so an edge reads as the face beyond
    // it.
    Vec3 out(s.point.x - capsule.x, 0, s.point.z - capsule.z);
    const Vec3 from = s.point + math::normalized(out) * 0.01f + kUp * 0.1f;
    const btVector3 a = bt::vec(from), b = bt::vec(from - kUp * 0.2f);
    SurfaceRay cb(a, b, standaloneObject(), &transform());
    const int layer = object().layer();
    cb.m_collisionFilterGroup = int(1u << layer);
    cb.m_collisionFilterMask = int(Physics::collisionMask(layer));
    world()->bullet().rayTest(a, b, cb);
    if (!cb.hasHit()) return s.normal;
    Vec3 n = math::normalized(bt::vec(cb.m_hitNormalWorld));
    return n.y < 0.f ? -n : n;
}

void CharacterController::record(const Sweep& s, const Vec3& dir, float travelled, Attempt& a) const {
    // Which part of the capsule touched: walkable ground below it, something pressing down from above
    // (the top cap, well off its equator), or the side.
    const bool belowCentre = s.point.y < a.pos.y;
    if (belowCentre && walkable(s.normal))
        a.flags = a.flags | CollisionFlags::Below;
    else if (!belowCentre && s.normal.y < -0.2f)
        a.flags = a.flags | CollisionFlags::Above;
    else
        a.flags = a.flags | CollisionFlags::Sides;
    ControllerHit h;
    h.controller = const_cast<CharacterController*>(this);
    h.collider = s.collider;
    h.rigidbody = s.collider ? s.collider->attachedRigidbody() : nullptr;
    h.transform = s.collider ? &s.collider->transform() : nullptr;
    h.object = s.collider ? &s.collider->object() : nullptr;
    h.point = s.point;
    h.normal = s.normal;
    h.moveDirection = a.moveDir != Vec3(0) ? a.moveDir : dir;
    h.moveLength = travelled;
    a.hits.push_back(h);
}

Vec3 CharacterController::slide(Vec3 pos, const Vec3& motion, Attempt& a, bool sidePass) const {
    Vec3 remaining = motion;
    Vec3 planes[kMaxSlides];
    int count = 0;
    const float skin = skinWidth_;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float len = glm::length(remaining);
        if (len < kTiny) break;
        const Vec3 dir = remaining / len;
        // Look a skin further than the move, so we stop a skin short of what we meet.
        Sweep s = sweep(pos, pos + dir * (len + skin));
        if (!s.hit) {
            pos += remaining;
            break;
        }
        const float travel = math::clamp(s.distance - skin, 0.f, len);
        pos += dir * travel;
        a.pos = pos;
        record(s, dir, travel, a);
        Vec3 n = s.normal;
        // Walking into ground too steep to stand on: it acts as a wall, so it can't be climbed by sliding.
        if (sidePass && !walkable(n)) {
            Vec3 flat(n.x, 0, n.z);
            float fl = glm::length(flat);
            if (fl > 1e-4f) n = flat / fl;
        }
        remaining = dir * (len - travel);
        if (sidePass && walkable(n)) {
            // Up walkable ground at walking speed: keep the horizontal motion and rise with the surface.
            Vec3 flat(remaining.x, 0, remaining.z);
            remaining = flat + kUp * (-glm::dot(flat, n) / n.y);
        } else {
            remaining -= n * glm::dot(remaining, n);
        }
        // Against two faces at once, slide along their crease; if that still runs into one, stop.
        for (int k = 0; k < count; ++k)
            if (glm::dot(remaining, planes[k]) < -kTiny) {
                Vec3 crease = glm::cross(planes[k], n);
                float cl = glm::length(crease);
                remaining = cl > 1e-4f ? crease / cl * glm::dot(crease / cl, remaining) : Vec3(0);
                break;
            }
        for (int k = 0; k < count; ++k)
            if (glm::dot(remaining, planes[k]) < -kTiny) remaining = Vec3(0);
        planes[count++] = n;
        if (glm::dot(remaining, motion) <= 0.f) break; // never slide back against the asked motion
    }
    return pos;
}

void CharacterController::upPass(Vec3& pos, float distance, Attempt& a) const {
    Sweep s = sweep(pos, pos + kUp * (distance + skinWidth_));
    if (!s.hit) {
        pos += kUp * distance;
        return;
    }
    const float travel = math::clamp(s.distance - skinWidth_, 0.f, distance);
    pos += kUp * travel;
    a.pos = pos;
    record(s, kUp, travel, a);
}

void CharacterController::downPass(Vec3& pos, float distance, float snap, Attempt& a, bool stepping) const {
    // Probe past the move by the snap distance and two skins, so ground within the skin counts as touching.
    const float reach = distance + snap + skinWidth_;
    Sweep s = sweep(pos, pos - kUp * (reach + skinWidth_));
    if (!s.hit) {
        pos -= kUp * distance;
        return;
    }
    const float travel = std::max(0.f, s.distance - skinWidth_);
    // Coming down onto a step, the capsule first meets its edge, whose rounded normal looks steep; what
    // counts there is the face the edge belongs to.
    if (stepping && !walkable(s.normal)) {
        Vec3 face = surfaceNormal(s, pos - kUp * travel);
        if (walkable(face)) s.normal = face;
    }
    if (walkable(s.normal)) {
        pos -= kUp * std::min(travel, distance + snap);
        a.pos = pos;
        a.groundHeight = s.point.y;
        record(s, -kUp, travel, a);
        return;
    }
    // Too steep to stand on: only the real downward motion happens, sliding down the face.
    if (travel >= distance) {
        pos -= kUp * distance;
        return;
    }
    pos -= kUp * travel;
    a.pos = pos;
    record(s, -kUp, travel, a);
    Vec3 rest = -kUp * (distance - travel);
    rest -= s.normal * glm::dot(rest, s.normal);
    pos = slide(pos, rest, a, false);
}

CharacterController::Attempt CharacterController::attempt(const Vec3& start, const Vec3& motion,
                                                          bool stepUp) const {
    Attempt a;
    a.pos = start;
    a.moveDir = math::normalized(motion);
    const float vert = glm::dot(motion, kUp);
    const Vec3 horiz = motion - kUp * vert;
    const float rise = std::max(vert, 0.f) + (stepUp ? stepOffset_ : 0.f);
    float stepped = 0;
    if (rise > 0.f) {
        const float y0 = a.pos.y;
        upPass(a.pos, rise, a);
        stepped =
            std::max(0.f, (a.pos.y - y0) - std::max(vert, 0.f)); // the part of the rise that is the step
    }
    a.pos = slide(a.pos, horiz, a, true);
    // Walking down slopes and stairs keeps contact with the ground; a jump doesn't snap.
    const float snap = wasGrounded_ && vert <= 0.f ? stepOffset_ : 0.f;
    downPass(a.pos, std::max(-vert, 0.f) + stepped, snap, a, stepUp);
    return a;
}

Vec3 CharacterController::recoverFromPenetration(Vec3 pos) const {
    btCollisionObject* self = standaloneObject();
    const int layer = object().layer();
    for (int i = 0; i < 4; ++i) {
        placeCapsule(pos);
        PenetrationCallback cb(self, &transform());
        cb.m_collisionFilterGroup = int(1u << layer);
        cb.m_collisionFilterMask = int(Physics::collisionMask(layer));
        world()->bullet().contactTest(self, cb);
        if (!cb.any) break;
        Vec3 push = bt::vec(cb.push);
        pos += push + math::normalized(push) * (skinWidth_ * 0.5f);
    }
    return pos;
}

void CharacterController::placeCapsule(const Vec3& centre) const {
    btCollisionObject* o = standaloneObject();
    if (!o) return;
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(centre)));
    world()->bullet().updateSingleAabb(o);
}

// ---- Moving ----

CollisionFlags CharacterController::move(const Vec3& motion) {
    if (!math::isFinite(motion)) {
        Log::errorf("CharacterController on '{}': non-finite motion refused", object().name());
        return flags_;
    }
    PhysicsWorld* w = world();
    if (!w || !standaloneObject() || !shape_) {
        Log::warningf("CharacterController on '{}': move called while it is inactive", object().name());
        return CollisionFlags::None;
    }
    w->syncTransforms();
    const Vec3 before = capsuleCenter();
    Vec3 start = before;
    // Teleported or resized since our last move: step out of anything we now overlap first.
    // A turn alone changes the version but not the upright capsule, so only a moved or new capsule is
    // checked. Float noise from turning (the centre offset is rotated too) is no teleport: only a real shift
    // counts.
    if (lastVersion_ == 0 ||
        (transform().version() != lastVersion_ && glm::length(start - lastCentre_) > 1e-4f))
        start = recoverFromPenetration(start);

    Attempt a = attempt(start, motion, false);
    // Blocked while walking on the ground: try again lifted by the step offset, and keep that if it gets
    // further and ends on walkable ground (a step, not a steep slope).
    const Vec3 horiz(motion.x, 0, motion.z);
    const float want = horizontalLength(horiz);
    if (stepOffset_ > 0.f && want > kTiny && (wasGrounded_ || any(a.flags & CollisionFlags::Below))) {
        const float got = horizontalLength(a.pos - start);
        if (got < want * 0.99f - 1e-4f) {
            Attempt b = attempt(start, motion, true);
            const float feet = start.y - scaledHeight() * 0.5f;
            if (any(b.flags & CollisionFlags::Below) && b.groundHeight <= feet + stepOffset_ + 0.01f &&
                horizontalLength(b.pos - start) > got + 1e-3f)
                a = std::move(b);
        }
    }

    const bool clean = w->cleanBeforeOwnWrite();
    transform().setPosition(transform().position() + (a.pos - before));
    placeCapsule(a.pos);
    syncedVersion_ = transform().version();
    lastVersion_ = syncedVersion_;
    lastCentre_ = a.pos;
    w->ownWrite(clean);

    const float dt = Engine::exists() ? Time::deltaTime() : 0.f;
    velocity_ = dt > 0.f ? (a.pos - before) / dt : Vec3(0);
    flags_ = a.flags;
    wasGrounded_ = isGrounded();

    // Hooks last: they may move us again.
    if (!a.hits.empty()) {
        std::vector<Ref<Behaviour>> bs;
        for (auto& c : object().components())
            if (auto b = dynamic_cast<Behaviour*>(c.get())) bs.emplace_back(b);
        for (const ControllerHit& h : a.hits)
            for (auto& r : bs)
                if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) b->onControllerHit(h);
    }
    return a.flags;
}

bool CharacterController::simpleMove(const Vec3& speed) {
    if (!math::isFinite(speed)) {
        Log::errorf("CharacterController on '{}': non-finite speed refused", object().name());
        return isGrounded();
    }
    const float dt = Engine::exists() ? Time::deltaTime() : 0.f;
    // Falls at its own pace: the vertical speed builds up with gravity until it lands.
    fallSpeed_ = (isGrounded() ? 0.f : fallSpeed_) + Physics::gravity().y * dt;
    move(Vec3(speed.x, 0, speed.z) * dt + Vec3(0, fallSpeed_ * dt, 0));
    return isGrounded();
}

} // namespace eng
