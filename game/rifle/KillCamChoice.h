#pragma once
#include "engine/core/Component.h"

namespace eng {
class Scene;
}

/// The player's kill-cam choice, kept in the progress store, and what it means in play: "last kill" films
/// the last animal's kill with the bullet camera and nothing else; "every hit" adds the action camera on
/// ordinary shots; "off" fires the last shot as an ordinary bullet with no cinematic at all.
class KillCamChoice : public eng::Behaviour {
  public:
    enum class Mode { LastKill, EveryHit, Off };

    /// The stored choice; a missing or unknown value reads as "last kill".
    static Mode stored();
    static void store(Mode m);
    /// The stored text of a choice.
    static const char* text(Mode m);
    /// The choice after this one, in the order the selector cycles.
    static Mode next(Mode m);
    /// Sets the scene's action cameras and rifles to the choice.
    static void apply(eng::Scene& s, Mode m);

    void onStart() override;
};
