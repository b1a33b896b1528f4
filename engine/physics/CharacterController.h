#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

/// Which sides of a character controller touched something during its last move.
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint32_t(a) | uint32_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint32_t(a) & uint32_t(b));
}
constexpr bool any(CollisionFlags f) { return f != CollisionFlags::None; }

/// An upright kinematic capsule moved by game code: it collides and slides, climbs steps and walkable
/// slopes, and refuses steeper ones. Rays and triggers see it like any collider; it doesn't join rigid
/// bodies.
class CharacterController : public Collider {
  public:
    CharacterController();
    ~CharacterController() override;

    /// Moves by `motion` (world metres), stopping at and sliding along what it meets. Returns the sides
    /// touched.
    CollisionFlags move(const Vec3& motion);
    /// Moves horizontally at `speed` (m/s) for this frame's time with gravity added; true when grounded
    /// after.
    bool simpleMove(const Vec3& speed);

    /// Standing on walkable ground after the last move.
    bool isGrounded() const { return any(flags_ & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    /// Displacement of the last move divided by the frame time it was made in.
    const Vec3& velocity() const { return velocity_; }
    /// Says it stays where it is this frame without a move: velocity reads zero until the next move.
    void holdStill() { velocity_ = Vec3(0); }

    float height() const { return height_; }
    /// Full height, caps included; at least twice the radius. Takes effect at once (crouching).
    void setHeight(float h);
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Steepest walkable ground in degrees, 0..90.
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    /// Tallest step climbed without jumping, in metres.
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float metres);
    /// Gap kept between the capsule and what it touches; contacts within it count as touching.
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float metres);

    /// World position of the capsule's middle.
    Vec3 capsuleCenter() const;

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
    Vec3 shapeOffset(const Vec3& scale) const override;
    bool joinsRigidbody() const override { return false; }
    bool upright() const override { return true; }

  private:
    struct Sweep;
    struct Attempt;
    Sweep sweep(const Vec3& from, const Vec3& to) const;
    Vec3 slide(Vec3 pos, const Vec3& motion, Attempt& a, bool sidePass) const;
    void upPass(Vec3& pos, float distance, Attempt& a) const;
    void downPass(Vec3& pos, float distance, float snap, Attempt& a, bool stepping) const;
    Attempt attempt(const Vec3& start, const Vec3& motion, bool stepUp) const;
    Vec3 surfaceNormal(const Sweep& s, const Vec3& capsule) const;
    void record(const Sweep& s, const Vec3& dir, float travelled, Attempt& a) const;
    Vec3 recoverFromPenetration(Vec3 pos) const;
    void placeCapsule(const Vec3& centre) const;
    bool walkable(const Vec3& normal) const;
    float scaledRadius() const;
    float scaledHeight() const;

    float height_ = 2.f;
    float radius_ = 0.5f;
    float slopeLimit_ = 45.f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.02f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0};
    bool wasGrounded_ = false;
    uint32_t lastVersion_ = 0; // transform version after our own last move; a different one means a teleport
    Vec3 lastCentre_{0};       // capsule centre after our own last move
    float fallSpeed_ = 0;      // simpleMove's own vertical speed
};

} // namespace eng
