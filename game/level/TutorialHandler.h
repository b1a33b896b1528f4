#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

/// The level-1 tutorial steps. For now only the flag the rifle's crosshair probe keeps: an animal is in the sights.
class TutorialHandler : public eng::Behaviour {
public:
    /// The names sent to this class by name (a message with no receiver here is dropped).
    struct Calls {
        static inline const eng::MethodName FiveBoolFunc{"FiveBoolFunc"};
    };

    static inline bool deerInfront = false;

private:
    static inline const bool tracked_ = eng::Statics::track(deerInfront);
};
