#pragma once
#include "engine/core/MathUtil.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Collider;
class PhysicsWorld;
class Scene;

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// Queries of a scene's physics world, and the physics settings. Engine code passes the scene it works
/// on; the forms without one ask the running scene (what game components use). The settings (gravity,
/// the layer collision matrix, layer names) are process-wide and apply to every world.
class Physics {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Every layer but the ignore-raycast one.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Queries of a given scene's world.
    /// The closest hit along a ray, if any. The direction need not be unit length.
    static bool raycast(Scene& scene, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    /// Whether a ray hits anything.
    static bool raycast(Scene& scene, const Vec3& origin, const Vec3& direction,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    /// The closest hit on the segment from `start` to `end`.
    static bool linecast(Scene& scene, const Vec3& start, const Vec3& end, RaycastHit& hit,
                         uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider along a ray, one hit each, in no particular order (see sortByDistance).
    static std::vector<RaycastHit> raycastAll(Scene& scene, const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    /// Colliders touching or inside a sphere.
    static std::vector<Collider*> overlapSphere(Scene& scene, const Vec3& center, float radius,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    /// Brings every collider in line with transforms moved since the last step (queries do it themselves).
    static void syncTransforms(Scene& scene);

    // The same queries of the running scene's world.

    /// The closest hit along a ray, if any. The direction need not be unit length.
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    /// Whether a ray hits anything.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    /// The closest hit on the segment from `start` to `end`.
    static bool linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                         uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider along a ray, one hit each, in no particular order (see sortByDistance).
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    /// Orders hits nearest first; equal distances keep their order.
    static void sortByDistance(std::vector<RaycastHit>& hits);
    /// Colliders touching or inside a sphere.
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    /// Brings every collider in line with transforms moved since the last step (queries do it themselves).
    static void syncTransforms();

    static Vec3 gravity();
    /// Every world takes it up at its next step. Non-finite values are refused with a log line.
    static void setGravity(const Vec3& g);

    /// Makes layers `a` and `b` pass through each other (or collide again). Out-of-range layers are logged.
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
    /// The layers that `layer` collides with, as a mask.
    static uint32_t collisionMask(int layer);
    /// Bumped on every change of the matrix, so worlds know when to refresh their filters.
    static uint32_t matrixVersion();
    /// Bumped on every change of gravity, so worlds take it up at their next step.
    static uint32_t gravityVersion();

    /// A mask holding one layer; 0 (with a log line) when out of range.
    static uint32_t layerBit(int layer);
    /// A mask holding the given layers.
    static uint32_t maskOf(std::initializer_list<int> layers);
    /// Every layer but the given ones.
    static uint32_t allLayersExcept(std::initializer_list<int> layers);
    static bool maskContains(uint32_t mask, int layer);
    /// Names layers so content can refer to them by name.
    static void setLayerName(int layer, std::string name);
    /// The layer of a name, or -1.
    static int nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    /// A mask of named layers; unknown names are logged and skipped.
    static uint32_t maskOf(std::initializer_list<std::string_view> names);

    /// Puts gravity, the matrix and the layer names back to their start values (for tests).
    static void resetSettings();

  private:
    static PhysicsWorld& world(Scene& scene);
    static Scene& runningScene();
};

} // namespace eng
