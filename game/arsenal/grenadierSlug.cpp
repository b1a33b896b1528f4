/*
 * Creation schedules the quiet removal, and a contact that comes earlier spawns the explosion and
 * removes the slug at once.
 */
#include "game/arsenal/grenadierSlug.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

void grenadierSlug::onCreate() { scene().destroy(object(), waitTime); }

void grenadierSlug::onContactEnter(const eng::Collision&) {
    if (burst_) return;
    burst_ = true;
    if (!explosion.empty()) eng::Templates::spawn(explosion, transform().position(), eng::Quat(1, 0, 0, 0));
    scene().destroy(object());
}
