#include "game/arsenal/GrenadierShooter.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

void GrenadierShooter::release() { startRoutine(launchSlug()); }

// The slug is pushed once it is in the world, at the end of the frame it was made in.
eng::Routine GrenadierShooter::launchSlug() {
    eng::Object* at = projectilepos.get();
    if (!at || projectile.empty()) co_return;
    eng::Ref<eng::Object> slug(
        eng::Templates::spawn(projectile, at->transform().position(), at->transform().rotation()));
    co_await eng::endOfFrame();
    if (eng::Object* s = slug.get())
        if (auto* body = s->getComponent<eng::Rigidbody>())
            body->addRelativeForce(eng::Vec3(0, 0, projectileForce));
}
