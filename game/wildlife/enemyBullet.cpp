/*
 * Schedules its own removal at start and brings it forward on a tagged contact.
 */
#include "game/wildlife/enemyBullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

void enemyBullet::onStart() { scene().destroy(object(), kLifetime); }

void enemyBullet::onContactEnter(const eng::Collision& c) {
    static const eng::Name finish("Finish");
    // The tag counts on either the contact's object or the collider's own, which may differ.
    const bool hitFinish =
        (c.object && c.object->compareTag(finish)) || (c.collider && c.collider->object().compareTag(finish));
    if (!hitFinish || object().isDestroying()) return;
    eng::Log::info("Hit");
    scene().destroy(object());
}
