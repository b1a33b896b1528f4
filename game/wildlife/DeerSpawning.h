#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace eng {
class Object;
}

/// An animal spawner inside a level's object group: when the group first becomes active it creates one
/// animal, hands it to the level setup's cut-scene list, and sets it free in the world.
class DeerSpawning : public eng::Behaviour {
  public:
    std::string deerInstance;            // template of the animal; its root carries DeerMovement
    eng::Ref<eng::Object> animalSpawner; // parent given to the animal at creation

    void onCreate() override;

    /// The animal this spawner created, or null.
    eng::Object* spawned() const { return spawned_.get(); }

  private:
    eng::Ref<eng::Object> spawned_;
};
