/*
 * Stores each pose relative to the parent and derives the world pose on demand. Setters in world
 * space convert to local values and go through the three local setters, which mark the whole
 * subtree dirty; the next read of localToWorld rebuilds the cached matrix and rotation, parents
 * first. Parent and child links are raw pointers that must be changed together, as setParent and
 * detach do.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Transform* Transform::child(int i) const {
    return i >= 0 && i < int(children_.size()) ? children_[size_t(i)] : nullptr;
}

// Takes one path segment per pass: "arm/hand" looks for a child "arm", then for "hand" under it.
// The first child with a matching name wins and there is no backtracking into a later namesake. An
// empty path gives null, because the walk never leaves this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->object().name() == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Erasing first makes the index count among the remaining siblings: with three children, 99
    // clamps to 2, which is the end.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::detach() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // isChildOf also counts the transform itself, so this refuses self-parenting too.
    if (parent && parent->isChildOf(*this)) return; // would make a cycle
    // The world pose and active state must be read before detach, since they depend on the old
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = object_->activeInHierarchy();
    detach();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        // For a parent at x 4 with scale 2 and no rotation, a child at world x 10 with scale 1
        // gets local x 3 and scale 0.5. An axis where the parent's scale is zero keeps the world
        // scale, avoiding a division by zero.
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        Quat lr = parent ? glm::inverse(parent->rotation()) * wr : wr;
        Vec3 lp = parent ? parent->inverseTransformPoint(wp) : wp;
        Vec3 ls(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                ps.z != 0 ? ws.z / ps.z : ws.z);
        if (math::isFinite(lp) && math::isFinite(lr) && math::isFinite(ls)) {
            localRotation_ = lr;
            localPosition_ = lp;
            localScale_ = ls;
        } else {
            // A parent scaled to zero can't hold the old world pose: keep the local one.
            Log::warningf("'{}' can't keep its world pose under '{}'; it keeps its local pose",
                          object_->name(), parent->object().name());
        }
    }
    // Needed even when the local pose is unchanged, because the world pose now derives from
    // another parent.
    markDirty();
    object_->onHierarchyActivityMayHaveChanged(wasActive);
}

// Descendants are visited even if already dirty, so that their versions record every change. The
// shared counter rises once per transform visited, so compare it for difference, not as a number
// of edits.
void Transform::markDirty() {
    dirty_ = true;
    ++version_;
    ++changes_;
    for (Transform* c : children_)
        c->markDirty();
}

// Every pose change ends in one of these three, so this is where non-finite values are stopped.
void Transform::setLocalPosition(const Vec3& p) {
    if (!math::isFinite(p)) return refuse("position");
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& r) {
    // An infinite component becomes NaN here, so the one check below catches it as well.
    Quat n = glm::normalize(r);
    if (!math::isFinite(n)) return refuse("rotation");
    localRotation_ = n;
    markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    if (!math::isFinite(s)) return refuse("scale");
    localScale_ = s;
    markDirty();
}

void Transform::refuse(const char* what) const {
    Log::errorf("Transform of '{}': a non-finite {} was refused; it keeps its pose", object_->name(), what);
}

// A clean transform never has a dirty ancestor, so testing its own flag is enough. Scale applies
// first, then rotation, then translation. Rotation is cached apart as a quaternion because the
// matrix mixes it with scale.
const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }
Quat Transform::rotation() const {
    localToWorld();
    return worldRotation_;
}
// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}
void Transform::setRotation(const Quat& r) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}
// Each half is checked separately: a refused rotation still leaves the new position applied.
void Transform::setPositionAndRotation(const Vec3& p, const Quat& r) {
    setPosition(p);
    setRotation(r);
}

// Self space turns the offset by this rotation but does not scale it, so distances stay in world
// units.
void Transform::translate(const Vec3& d, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(d) : d));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::rotate(const Vec3& e, Space space) {
    Quat q = math::euler(e);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self)
        setLocalRotation(localRotation_ * math::angleAxis(degrees, axis));
    else
        setRotation(math::angleAxis(degrees, axis) * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::angleAxis(degrees, axis);
    // Swings the offset from the pivot: half a turn about Y around the origin takes (1, 0, 0) to
    // (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    if (!math::isFinite(target) || !math::isFinite(worldUp)) return refuse("look target");
    Vec3 d = target - position();
    // Closer than about 0.000001 units there is no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(math::lookRotation(d, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(p, 1));
}
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorld() * Vec4(v, 0)); }
Vec3 Transform::inverseTransformVector(const Vec3& v) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(v, 0));
}

} // namespace eng
