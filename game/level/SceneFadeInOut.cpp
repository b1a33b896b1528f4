/*
 * Moves the image's colour part of the remaining way towards clear or black each frame, as
 * sceneStarting directs.
 */
#include "game/level/SceneFadeInOut.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/UIImage.h"

#include <algorithm>

void SceneFadeInOut::onCreate() { guiTexture = getComponent<eng::UIImage>(); }

float SceneFadeInOut::alpha() const {
    auto* img = guiTexture.get();
    return img ? img->color.w : 1.f;
}

void SceneFadeInOut::onFrame() {
    auto* img = guiTexture.get();
    if (!img) return;
    // The cap stops a long frame from overshooting: at speed 1.5, a 1 s frame gives 1.5, cut to 1.
    float t = std::min(1.f, fadeSpeed * eng::Time::deltaTime());
    if (sceneStarting) {
        img->color = glm::mix(img->color, eng::Vec4(0, 0, 0, 0), t);
    } else {
        img->setEnabled(true);
        img->color = glm::mix(img->color, eng::Vec4(0, 0, 0, 1), t);
    }
}
