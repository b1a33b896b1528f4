/*
 * Sets the camera's enabled state every frame, so changes made elsewhere do not last.
 */
#include "game/utilities/disableCam.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

void disableCam::onFrame() {
    const float s = eng::Time::timeScale();
    if (auto* cam = getComponent<eng::Camera>()) cam->setEnabled(!(s > 0.f && s < 1.f));
}
