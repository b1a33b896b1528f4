/*
 * Places the camera once at the start from the chosen level's tuning, then checks each frame
 * whether to turn its view off.
 */
#include "game/content/OverviewCamera.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "game/content/Tuning.h"
#include "game/content/World.h"
#include "game/level/StoreKeys.h"
#include "game/level/TextTyper.h"

void OverviewCamera::onStart() {
    int n = eng::PreferenceStore::getInt(game::keys::StartDeerlevel, 1);
    // The table counts from 0, so a stored 0 or 13 must not reach the index.
    if (n < 1 || n > 12) n = 1;
    const auto& l = game::tuning::kLevels[size_t(n - 1)];
    // The small offset keeps normalize from dividing by zero when both points coincide.
    eng::Vec2 dir = glm::normalize(l.herdCentreXZ - l.spawnXZ + eng::Vec2(0.001f));
    eng::Vec2 at = l.spawnXZ - dir * 12.f;
    transform().setPosition(game::world::onGround(at.x, at.y, 9.f));
    transform().lookAt(game::world::onGround(l.herdCentreXZ.x, l.herdCentreXZ.y, 1.f));
}

void OverviewCamera::onFrame() {
    if (TextTyper::chkTrue)
        if (auto* cam = getComponent<eng::Camera>()) cam->setEnabled(false);
}
