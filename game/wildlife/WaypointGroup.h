#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class Object;
class Transform;
} // namespace eng

/// One set of waypoints: the direct children of its object, collected once at start. Animals pick their
/// targets from the first active group in the scene.
class WaypointGroup : public eng::Behaviour {
  public:
    bool drawWaypoints = true;                    // editor aid only; no effect in play
    std::vector<eng::Ref<eng::Object>> wayPoints; // the group's direct children, in child order
    eng::Transform* myTransform = nullptr;

    /// Clears `wayPoints` and appends every direct child of the group's object, in child order.
    void CollectWaypoints();
    /// The waypoints, collected first if the group hasn't started yet (an animal may start before it).
    const std::vector<eng::Ref<eng::Object>>& points();

    void onStart() override;

  private:
    bool collected_ = false;
};
