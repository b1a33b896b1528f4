/*
 * Builds the waypoint list on first request or at start, whichever comes first.
 */
#include "game/wildlife/WaypointGroup.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

void WaypointGroup::CollectWaypoints() {
    myTransform = &transform();
    wayPoints.clear();
    for (eng::Transform* child : transform().children())
        wayPoints.emplace_back(&child->object());
    collected_ = true;
}

const std::vector<eng::Ref<eng::Object>>& WaypointGroup::points() {
    if (!collected_) CollectWaypoints();
    return wayPoints;
}

// Collects again even after an early points() call, picking up children added since.
void WaypointGroup::onStart() { CollectWaypoints(); }
