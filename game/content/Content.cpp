#include "game/content/Content.h"

#include "engine/core/Engine.h"
#include "game/content/GalleryScene.h"
#include "game/content/GameplayScene.h"
#include "game/content/MenuScenes.h"
#include "game/content/RangeScene.h"
#include "game/level/StoreKeys.h"

namespace game {

void registerContent() {
    static bool done = false;
    if (done) return;
    done = true;
    keys::declareKeys();
    // Build index 0: start-up. It opens the menu once the menu exists.
    registerMenuScenes();
    registerGameplayScene();
    registerGalleryScene();
    registerRangeScene();
}

} // namespace game
