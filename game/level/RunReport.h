#pragma once
#include "engine/core/Statics.h"

#include <cstdint>
#include <string>

/// What happened in a run, for the one-line summary every run prints at exit ("result: level=1 outcome=won
/// …").
class RunReport {
  public:
    static inline int level = 0;
    static inline int shots = 0;
    static inline int hitsHead = 0, hitsBody = 0, hitsLeg = 0;
    static inline int coinsBefore = 0;
    static inline bool cinematic = false; // the level's last kill went through the bullet camera
    static inline bool started = false;   // the gameplay scene has run a level's setup, whatever its number
    static inline uint64_t seed = 0;      // the run's random seed, for repeating it

    /// "won", "lost-time", "lost-death", or "unfinished" while no outcome panel shows.
    static std::string outcome();
    /// Called when the gameplay scene loads: a level starts counting afresh.
    static void startLevel(int levelNumber, int coins);
    static std::string summary(double realSeconds);

  private:
    static inline const bool tracked_ =
        eng::Statics::track(level) && eng::Statics::track(shots) && eng::Statics::track(hitsHead) &&
        eng::Statics::track(hitsBody) && eng::Statics::track(hitsLeg) && eng::Statics::track(coinsBefore) &&
        eng::Statics::track(cinematic) && eng::Statics::track(started) && eng::Statics::track(seed);
};
