/*
 * Looks its target up once, at start, and turns towards it every frame; without a player or a
 * second child, lookobj keeps what it had.
 */
#include "game/rifle/MuzzleLookAt.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

void MuzzleLookAt::onStart() {
    eng::Object* player = scene().findWithTag("Player");
    if (!player) return;
    if (eng::Transform* second = player->transform().child(1)) lookobj = &second->object();
}

void MuzzleLookAt::onFrame() {
    if (eng::Object* target = lookobj.get()) transform().lookAt(target->transform().position());
}
