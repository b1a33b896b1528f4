#include "game/wildlife/VitalZone.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the line from `from` along `dir` (world units per unit of t) enters the box, as t, or -1 if it misses
// within [0, reach]. The box is the collider's, in its object's frame, tested whether or not it is enabled.
float entry(const eng::BoxCollider& box, const eng::Vec3& from, const eng::Vec3& dir, float reach) {
    const eng::Transform& t = box.transform();
    const eng::Vec3 o = t.inverseTransformPoint(from) - box.center();
    const eng::Vec3 d = t.inverseTransformVector(dir);
    const eng::Vec3 half = box.size() * 0.5f;
    float near = 0.f, far = reach;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(o[i]) > half[i]) return -1.f;
            continue;
        }
        float a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        near = std::max(near, a);
        far = std::min(far, b);
        if (near > far) return -1.f;
    }
    return near;
}

} // namespace

std::string vitalZoneOf(const eng::RaycastHit& hit, const eng::Vec3& direction) {
    eng::Object* struck = hit.object();
    if (!struck) return {};
    if (struck->tag() != "body" || !hit.collider) return struck->tag();
    const eng::Vec3 d = eng::math::normalized(direction);
    if (d == eng::Vec3(0)) return struck->tag();
    // The organs sit inside the trunk, so the line need not go far (the largest trunk is under 4 m long). A
    // fixed reach: a killing hit has already taken the trunk's collider out of the world, bounds and all.
    constexpr float reach = 5.f;
    const eng::Object& root = struck->transform().root().object();
    std::string zone = "body";
    float nearest = reach;
    // Inactive too: a killing hit has already switched the animal off when its handler asks.
    for (const eng::BoxCollider* box : root.getComponentsInChildren<eng::BoxCollider>(true)) {
        const std::string& tag = box->object().tag();
        if (tag != "Heart" && tag != "Lungs") continue;
        const float t = entry(*box, hit.point, d, reach);
        if (t >= 0.f && t < nearest) {
            nearest = t;
            zone = tag;
        }
    }
    return zone;
}
