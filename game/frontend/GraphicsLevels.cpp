/*
 * Maps a stored name to one of three constant levels and passes its rendering values to the
 * engine; current() reads the store anew on each call.
 */
#include "game/frontend/GraphicsLevels.h"

#include "engine/render/RenderSettings.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"

namespace game::graphics {

// Returns the constant itself, not a copy, so callers may compare addresses, as the menu's
// applyGraphics() does.
const Level& fromStored(std::string_view stored) {
    if (stored == kLow.name) return kLow;
    if (stored == kHigh.name) return kHigh;
    return kMid;
}

const Level& current() { return fromStored(eng::PreferenceStore::getString(keys::QualityLevel)); }

void apply(const Level& level) {
    eng::RenderSettings::Quality q;
    q.msaaSamples = 0;
    q.edgeSmoothing = level.edgeSmoothing;
    q.drawDistance = level.drawDistance;
    q.particleDensity = level.particleDensity;
    q.detailScale = level.detailScale;
    q.renderScale = level.renderScale;
    q.lensDistortion = level.lensDistortion;
    eng::RenderSettings::setQuality(q);
}

} // namespace game::graphics
