#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

/// The menu scene's controller. For now it keeps the flag the level outcome screen clears: false opens the
/// menu on the rifle selection.
class MenuManager : public eng::Behaviour {
public:
    static inline bool nextBool = true;

private:
    static inline const bool tracked_ = eng::Statics::track(nextBool);
};
