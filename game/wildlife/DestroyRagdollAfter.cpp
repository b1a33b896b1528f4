#include "game/wildlife/DestroyRagdollAfter.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/level/GameManager.h"

namespace {
constexpr float kBodyLife = 3.f;
}

void DestroyRagdollAfter::onFrame() {
    // Asking again every frame could only add later removals; the first one decides, so ask once.
    if (scheduled_ || GameManager::deers < 1) return;
    scene().destroy(object(), kBodyLife);
    scheduled_ = true;
}
