#pragma once
#include "engine/core/Component.h"

/// On the menu's backdrop: when the menu scene goes, the GPU copies of what the menu keeps for its next visit
/// go too (see menu::releaseGpuCopies), so the level that follows has that memory.
class MenuCacheRelease : public eng::Behaviour {
  public:
    void onDestroy() override;
};
