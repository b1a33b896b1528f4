#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class UIImage;
}

/// The gameplay scene's full-screen fade image: fades to clear as the scene starts, and to black when
/// `sceneStarting` is cleared (time out, level complete). The blend is geometric on game time.
class SceneFadeInOut : public eng::Behaviour {
  public:
    float fadeSpeed = 1.5f;
    eng::Ref<eng::UIImage> guiTexture;
    bool sceneStarting = true;

    /// The fade image's current opacity (1 when there is no image, as if the screen were black).
    float alpha() const;

    void onCreate() override;
    void onFrame() override;
};
