#include "game/content/Splash.h"

#include "engine/core/Engine.h"
#include "game/content/Content.h"

void Splash::onStart() { startRoutine(show(), "show"); }

eng::Routine Splash::show() {
    co_await eng::waitRealSeconds(seconds);
    eng::Engine::get().loadScene(game::kMenuSceneIndex);
}
