#pragma once
#include "engine/core/System.h"

namespace eng {

/// Retries the progress store's unsaved writes each time a scene is loaded.
class StoreSync : public System {
  public:
    void sceneChanged() override;
};

} // namespace eng
