/*
 * Offers physics queries as static calls and holds the settings shared by the whole process.
 * Queries are forwarded to the PhysicsWorld of the given scene, or of the engine's running scene
 * when none is given. Gravity, the layer matrix and the layer names sit in one Settings object.
 * Changes to gravity and to the matrix raise separate counters, so a reader can spot a change by
 * comparing a number with the one it saw last.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {

// Process-wide settings, like a project's physics settings: every world reads them.
struct Settings {
    Vec3 gravity{0, -9.81f, 0};
    // One row per layer: bit b of masks[a] is set while layers a and b may collide. Every write
    // changes both rows, which keeps the matrix symmetric.
    std::array<uint32_t, 32> masks;
    std::array<std::string, 32> names;
    uint32_t version = 1;
    uint32_t gravityVersion = 1;
    Settings() {
        masks.fill(Physics::kAllLayers);
        names[0] = "Default";
        names[Physics::kIgnoreRaycastLayer] = "IgnoreRaycast";
    }
};

Settings& settings() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static Settings s;
    return s;
}

bool validLayer(int layer, const char* what) {
    // This range also keeps the shifts by layer defined, as a 32-bit value can't be shifted by 32
    // or by a negative count.
    if (layer >= 0 && layer < 32) return true;
    Log::errorf("Physics.{}: layer {} is outside 0..31", what, layer);
    return false;
}

// The bool exists to make the lambda run at static initialisation, which registers the reset with
// Statics.
const bool registered = [] {
    Statics::add([] { Physics::resetSettings(); });
    return true;
}();

} // namespace

PhysicsWorld& Physics::world(Scene& scene) { return scene.system<PhysicsWorld>(); }

Scene& Physics::runningScene() { return Engine::get().scene(); }

bool Physics::raycast(Scene& scene, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t mask, QueryTriggers triggers) {
    return world(scene).raycast(origin, direction, maxDistance, &hit, mask, triggers);
}

bool Physics::raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
                      uint32_t mask, QueryTriggers triggers) {
    // The null pointer stands for the hit details, which this overload doesn't return.
    return world(scene).raycast(origin, direction, maxDistance, nullptr, mask, triggers);
}

bool Physics::linecast(Scene& scene, const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t mask,
                       QueryTriggers triggers) {
    Vec3 d = end - start;
    float len = glm::length(d);
    // Written as a negated comparison so that a NaN length is refused along with a zero one. From
    // (0, 0, 0) to (0, 3, 4) the cast gets a maximum distance of 5.
    if (!(len > 0.f)) return false;
    return world(scene).raycast(start, d, len, &hit, mask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(Scene& scene, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t mask, QueryTriggers triggers) {
    return world(scene).raycastAll(origin, direction, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(Scene& scene, const Vec3& center, float radius, uint32_t mask,
                                              QueryTriggers triggers) {
    return world(scene).overlapSphere(center, radius, mask, triggers);
}

void Physics::syncTransforms(Scene& scene) { world(scene).syncTransforms(); }

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t mask, QueryTriggers triggers) {
    return raycast(runningScene(), origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                      QueryTriggers triggers) {
    return raycast(runningScene(), origin, direction, maxDistance, mask, triggers);
}

bool Physics::linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t mask,
                       QueryTriggers triggers) {
    return linecast(runningScene(), start, end, hit, mask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t mask, QueryTriggers triggers) {
    return raycastAll(runningScene(), origin, direction, maxDistance, mask, triggers);
}

void Physics::sortByDistance(std::vector<RaycastHit>& hits) {
    // The stable sort leaves hits at equal distance in the order they came in.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, uint32_t mask,
                                              QueryTriggers triggers) {
    return overlapSphere(runningScene(), center, radius, mask, triggers);
}

void Physics::syncTransforms() { syncTransforms(runningScene()); }

Vec3 Physics::gravity() { return settings().gravity; }

void Physics::setGravity(const Vec3& g) {
    if (!math::isFinite(g)) {
        Log::errorf("Physics: gravity ({}, {}, {}) refused: not finite", g.x, g.y, g.z);
        return;
    }
    settings().gravity = g;
    // Gravity has its own counter, so changing it doesn't make the layer matrix look changed.
    ++settings().gravityVersion;
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a, "ignoreLayerCollision") || !validLayer(b, "ignoreLayerCollision")) return;
    auto& m = settings().masks;
    if (ignore) {
        // For layers 2 and 5 this clears bit 5 in row 2 and bit 2 in row 5. With a equal to b,
        // both lines clear the same bit and the layer stops colliding with itself.
        m[size_t(a)] &= ~(1u << b);
        m[size_t(b)] &= ~(1u << a);
    } else {
        m[size_t(a)] |= 1u << b;
        m[size_t(b)] |= 1u << a;
    }
    ++settings().version;
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
    // A bad layer is logged and reported as not ignored, although collisionMask gives 0 for it.
    if (!validLayer(a, "getIgnoreLayerCollision") || !validLayer(b, "getIgnoreLayerCollision")) return false;
    return (settings().masks[size_t(a)] & (1u << b)) == 0;
}

uint32_t Physics::collisionMask(int layer) {
    return layer >= 0 && layer < 32 ? settings().masks[size_t(layer)] : 0u;
}

uint32_t Physics::matrixVersion() { return settings().version; }

uint32_t Physics::gravityVersion() { return settings().gravityVersion; }

// A bad layer yields no bit, so maskOf logs it and still combines the rest.
uint32_t Physics::layerBit(int layer) { return validLayer(layer, "layerBit") ? 1u << layer : 0u; }

uint32_t Physics::maskOf(std::initializer_list<int> layers) {
    uint32_t m = 0;
    for (int l : layers)
        m |= layerBit(l);
    return m;
}

// Layers 0 and 2 give 0x5, which inverts to 0xFFFFFFFA. An empty list gives every layer.
uint32_t Physics::allLayersExcept(std::initializer_list<int> layers) { return ~maskOf(layers); }

bool Physics::maskContains(uint32_t mask, int layer) {
    // The range test must come first to keep the shift valid. Unlike layerBit, this doesn't log a
    // bad layer.
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

void Physics::setLayerName(int layer, std::string name) {
    if (validLayer(layer, "setLayerName")) settings().names[size_t(layer)] = std::move(name);
}

int Physics::nameToLayer(std::string_view name) {
    // Layers without a name hold an empty string, so an empty name would otherwise match the first
    // of them.
    if (name.empty()) return -1;
    auto& n = settings().names;
    // Names aren't checked for duplicates when set; the lowest layer with the name wins.
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return int(i);
    return -1;
}

std::string Physics::layerToName(int layer) {
    return layer >= 0 && layer < 32 ? settings().names[size_t(layer)] : std::string();
}

uint32_t Physics::maskOf(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (std::string_view n : names) {
        int l = nameToLayer(n);
        // Unknown names are skipped with a warning. If none is known the mask is 0, which selects
        // no layer.
        if (l < 0)
            Log::warningf("Physics.maskOf: no layer is named '{}'", n);
        else
            m |= 1u << l;
    }
    return m;
}

void Physics::resetSettings() {
    // Saved first because a new Settings starts both counters at 1. Going on from 5 to 6 shows the
    // reset as a change, while falling back to 1 could match a number that a reader already holds.
    const uint32_t v = settings().version, g = settings().gravityVersion;
    settings() = Settings();
    settings().version = v + 1; // worlds refresh their filters and gravity
    settings().gravityVersion = g + 1;
}

} // namespace eng
