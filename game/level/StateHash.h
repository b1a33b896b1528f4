#pragma once
#include <cstdint>

/// A digest of what a run has come to: every animal (where it stands, to the millimetre, its health, whether
/// it still lives), every physics body, the remaining-animal counter, the countdown, the coins and the game
/// time. Two runs with the same seed and input end with the same digest.
class StateHash {
  public:
    static uint64_t compute();
};
