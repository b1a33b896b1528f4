#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <vector>

namespace eng {
class Object;
}

/// Follows the dead animal's body from behind and above: after every frame update it re-finds the object
/// tagged "DeerRagdoll", eases its yaw and height towards the body's and looks at it.
class SmoothFollow : public eng::Behaviour {
  public:
    static inline float distance = 10.f;       // behind the target, shared by every follower
    static inline float height = 5.f;          // above the target
    std::vector<eng::Ref<eng::Object>> target; // entry 0 is followed
    float heightDamping = 2.f;                 // per second
    float rotationDamping = 3.f;               // per second

    /// The tag of what is followed.
    static constexpr const char* kTargetTag = "DeerRagdoll";

    void onLateFrame() override;

  private:
    bool warned_ = false;
    static inline const bool tracked_ = eng::Statics::track(distance) && eng::Statics::track(height);
};
