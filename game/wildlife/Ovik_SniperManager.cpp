/*
 * Looks up the scene's wind once at creation, replacing the shared reference even when none is
 * found, so bullets then read null.
 */
#include "game/wildlife/Ovik_SniperManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/wildlife/Ovik_Environment.h"

void Ovik_SniperManager::onCreate() {
    Environment = scene().findObjectOfType<Ovik_Environment>();
    if (!Environment)
        eng::Log::warningf(
            "Ovik_SniperManager on '{}': no environment in the scene; bullets keep their own wind",
            object().name());
}
