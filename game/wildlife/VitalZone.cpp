#include "game/wildlife/VitalZone.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <glm/geometric.hpp>

std::string vitalZoneOf(const eng::RaycastHit& hit, const eng::Vec3& direction) {
    eng::Object* struck = hit.object();
    if (!struck) return {};
    if (struck->tag() != "body" || !hit.collider) return struck->tag();
    const eng::Vec3 d = eng::math::normalized(direction);
    if (d == eng::Vec3(0)) return struck->tag();
    // The organs sit inside the trunk, so the line through it is at most the trunk's diagonal long.
    const eng::Vec3 size = hit.collider->bounds().size();
    const float reach = glm::length(size) + 0.1f;
    const eng::Transform& root = struck->transform().root();
    std::string zone = "body";
    float nearest = reach;
    for (const eng::RaycastHit& h : eng::Physics::raycastAll(hit.point - d * 0.05f, d, reach)) {
        if (!h.collider || !h.collider->transform().isChildOf(root)) continue;
        const std::string& tag = h.collider->object().tag();
        if ((tag == "Heart" || tag == "Lungs") && h.distance < nearest) {
            nearest = h.distance;
            zone = tag;
        }
    }
    return zone;
}
