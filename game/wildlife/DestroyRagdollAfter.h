#pragma once
#include "engine/core/Component.h"

/// On dead bodies: removes the body 3 s after it appears while animals remain, so the last one stays.
class DestroyRagdollAfter : public eng::Behaviour {
  public:
    void onFrame() override;

  private:
    bool scheduled_ = false;
};
