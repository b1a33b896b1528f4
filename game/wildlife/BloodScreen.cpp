#include "game/wildlife/BloodScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

void BloodScreen::onFrame() {
    if (blendamount > 0.f) blendamount -= fadespeed * eng::Time::deltaTime();
}

float BloodScreen::fadeAmount() const {
    const float v = std::isfinite(blendamount) ? blendamount : 0.f;
    // A reversed range would make std::clamp undefined; the lower bound wins.
    return std::max(minfade, std::min(v, maxfade));
}

void BloodScreen::OnRenderImage() {
    static const eng::Name fade("_fade");
    if (!material) {
        if (!warnedMaterial_) eng::Log::errorf("BloodScreen on '{}' has no material", object().name());
        warnedMaterial_ = true;
        return;
    }
    material->setFloat(fade, fadeAmount());
}

// Late frame runs after every frame update and before the cameras draw.
void BloodScreen::onLateFrame() { OnRenderImage(); }
