#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <string_view>
#include <vector>

namespace eng {

class Object;

enum class Space { Self, World };

/// Position, rotation and scale of an object, and its place in the hierarchy. Tracked, so a component
/// can keep a weak reference to another object's transform; it lives as long as its object.
class Transform : public Tracked {
  public:
    explicit Transform(Object& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *object_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    /// Reparents; with worldPositionStays the world pose is kept, otherwise the local pose is.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    /// The i-th child, or null when out of range.
    Transform* child(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A child by name; a path with '/' walks down several levels.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform& root();
    bool isChildOf(const Transform& other) const;

    // Local pose
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    /// Non-finite values are refused with a log line; the pose stays as it was.
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& r);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::euler(e)); }

    // World pose
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& r);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(math::euler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& r);

    Vec3 forward() const { return rotation() * math::forward(); }
    Vec3 right() const { return rotation() * math::right(); }
    Vec3 up() const { return rotation() * math::up(); }
    void setForward(const Vec3& f) { setRotation(math::lookRotation(f)); }

    // Movement
    void translate(const Vec3& d, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    /// Turns the forward axis towards a world point.
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3(0, 1, 0));

    // Conversions
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;        // rotation only
    Vec3 inverseTransformDirection(const Vec3& d) const; // rotation only
    Vec3 transformVector(const Vec3& v) const;           // rotation and scale
    Vec3 inverseTransformVector(const Vec3& v) const;
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    /// Bumped on every change of this transform's world pose (own or inherited).
    uint32_t version() const { return version_; }
    /// Bumped on any transform change anywhere, so systems can skip syncing when nothing moved.
    static uint64_t changeCount() { return changes_; }

  private:
    void markDirty();
    void detach();
    void refuse(const char* what) const;

    Object* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    uint32_t version_ = 1;
    static inline uint64_t changes_ = 0;
};

} // namespace eng
