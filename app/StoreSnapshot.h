#pragma once
#include "engine/input/Replay.h"

#include <vector>

/// The progress store's values that a run reads, taken as a recorded run starts and put back in memory
/// when it is replayed, so the replay starts from the same coins, unlocks and settings.
class StoreSnapshot {
  public:
    /// Every key of the game that holds a value now.
    static std::vector<eng::StoredValue> take();
    /// Writes the values into the open store.
    static void restore(const std::vector<eng::StoredValue>& values);
};
