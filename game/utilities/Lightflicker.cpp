/*
 * Maps smooth noise over game time to a light's intensity.
 */
#include "game/utilities/Lightflicker.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"

void Lightflicker::onStart() { randomintensity = eng::Random::range(0.f, 6.f); }

void Lightflicker::onFrame() {
    mylight = getComponent<eng::Light>();
    eng::Light* l = mylight.get();
    if (!l) return;
    const float n = eng::math::clamp01(eng::math::perlin(randomintensity, eng::Time::time()));
    // With the default limits, noise 0.25 gives 0.5 + 2 * 0.25 = 1; the clamp above keeps the
    // result within the limits.
    l->setIntensity(minFlickerIntensity + (maxFlickerIntensity - minFlickerIntensity) * n);
}
