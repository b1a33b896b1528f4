/*
 * Advances the loading bar by game time each frame and acts on two thresholds: an interstitial
 * request at the lower one, the switch to the gameplay scene at the upper one. onStart clears the
 * bar and both flags, so each step runs at most once per start, while the static ad counter
 * carries over to later loading screens.
 */
#include "game/level/Loadiing.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/services/AdService.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"

std::string Loadiing::percentText(float value) {
    return std::to_string(eng::math::roundToIntHalfEven(value * 100.f)) + "%";
}

void Loadiing::onStart() {
    if (auto* s = loadSlider.get()) s->setValue(0.f);
    once = false;
    loadRequested_ = false;
    if (auto* ads = eng::AdService::instance()) {
        ads->initialize(true);
        ads->showBanner(kPlacementLoading);
    }
}

void Loadiing::onFrame() {
    eng::Slider* bar = loadSlider.get();
    if (!bar || loadRequested_) return;
    bar->setValue(bar->value() + loadTime * eng::Time::deltaTime());
    const float v = bar->value();
    if (auto* t = loadTxt.get()) t->text = percentText(v);
    // The load threshold is tested first, so a long frame that jumps from below 0.6 to 0.95 or
    // more loads the scene without counting or requesting an interstitial.
    if (v >= kLoadAt) {
        if (auto* ads = eng::AdService::instance()) ads->hideBanner();
        loadRequested_ = true; // the scene changes at the end of the frame; ask once
        eng::Engine::get().loadScene(game::kGameplaySceneName);
    } else if (v >= kAdvertAt && !once) {
        ++ldng;
        if (auto* ads = eng::AdService::instance())
            ads->requestInterstitial(ldng % 3 == 0 ? kPlacementEveryThird : kPlacementLoading);
        once = true;
    }
}
