#include "game/frontend/StoredSettings.h"

#include "engine/audio/AudioListener.h"
#include "engine/store/PreferenceStore.h"
#include "game/frontend/GraphicsLevels.h"
#include "game/level/StoreKeys.h"

namespace game {

void applyStoredSettings() {
    // Only the two values the menu writes change the volume; anything else leaves the sound as it is, as the
    // menu does.
    const std::string music = eng::PreferenceStore::getString(keys::Music);
    if (music == "Off") eng::AudioListener::setVolume(0.f);
    if (music == "On") eng::AudioListener::setVolume(1.f);
    graphics::apply(graphics::current());
}

} // namespace game
