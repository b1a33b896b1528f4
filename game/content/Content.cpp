#include "game/content/Content.h"

#include "engine/core/Engine.h"
#include "game/content/GalleryScene.h"
#include "game/content/GameplayScene.h"

namespace game {

void registerContent() {
    static bool done = false;
    if (done) return;
    done = true;
    // Build index 0: start-up. It opens the menu once the menu exists.
    eng::SceneRegistry::add(0, "StartUp", [](eng::Scene& s) { s.createObject("Main Camera"); });
    registerGameplayScene();
    registerGalleryScene();
}

} // namespace game
