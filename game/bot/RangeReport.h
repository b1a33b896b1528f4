#pragma once
#include "engine/core/Statics.h"

#include <string>

/// What the range bot's run did, for its one result line ("result: scene=Range weapons=7 …").
class RangeReport {
  public:
    static inline int weapons = 0;  // weapons selected and used (fired, burnt, cut or struck with)
    static inline int shots = 0;    // rounds that left the guns
    static inline int hits = 0;     // "Damage" messages that reached a range target
    static inline float damage = 0; // their total
    static inline int cratesBroken = 0;
    static inline int grenades = 0;   // thrown
    static inline int explosions = 0; // blasts seen on the range: grenades, rockets, slugs, barrels
    static inline bool climbed = false;
    static inline bool finished = false;

    static std::string summary();

  private:
    static inline const bool tracked_ =
        eng::Statics::track(weapons) && eng::Statics::track(shots) && eng::Statics::track(hits) &&
        eng::Statics::track(damage) && eng::Statics::track(cratesBroken) && eng::Statics::track(grenades) &&
        eng::Statics::track(explosions) && eng::Statics::track(climbed) && eng::Statics::track(finished);
};
