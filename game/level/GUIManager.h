#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

namespace eng {
class UIImage;
}

/// The level outcome screen. For now only what the rifle reads: its single instance and the crosshair image.
class GUIManager : public eng::Behaviour {
public:
    static inline GUIManager* Instance = nullptr;
    eng::Ref<eng::UIImage> Crosshair;

private:
    static inline const bool tracked_ = eng::Statics::track(Instance);
};
