/*
 * Each frame advances the angle by unscaled time and puts the camera on the circle round lookAt,
 * facing it.
 */
#include "game/content/MenuBackdrop.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/content/World.h"

#include <cmath>

void MenuBackdrop::onFrame() {
    angle += degreesPerSecond * eng::Time::unscaledDeltaTime();
    const float a = angle * eng::math::kDeg2Rad;
    const float x = lookAt.x + std::sin(a) * radius, z = lookAt.z + std::cos(a) * radius;
    // height counts from the ground below the camera, not from lookAt.
    transform().setPosition(eng::Vec3(x, game::world::groundHeight(x, z) + height, z));
    transform().lookAt(lookAt);
}
