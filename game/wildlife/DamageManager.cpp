#include "game/wildlife/DamageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/level/GameManager.h"
#include "game/wildlife/DeerMovement.h"

#include <climits>

namespace {
constexpr float kRemoveAfterDeath = 1.f;
}

const eng::MethodTable& DamageManager::methods() const {
    // No one-number "ApplyDamage" here: the bullet's damage message must not reach animals.
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::Dead, &DamageManager::Dead);
        return m;
    }();
    return t;
}

void DamageManager::ApplyDamage(int damage, const eng::Vec3& velosity, float distance, int suffix) {
    if (hp < 1) return;
    long long left = (long long)hp - damage;
    hp = int(left < INT_MIN ? INT_MIN : left > INT_MAX ? INT_MAX : left);
    if (hp <= 0) Dead(suffix);
}

void DamageManager::onFrame() {
    if (hp <= 0) Dead(eng::Random::range(0, int(deadbody.size())));
}

void DamageManager::Dead(int suffix) {
    if (dead_) return;
    dead_ = true;
    eng::Object& root = transform().root().object();
    root.setActive(false);

    // Every animal the level counted must be counted off when it dies, body or not, or the level could never
    // be won; objects the level doesn't count (no DeerMovement) never change the count.
    if (root.getComponent<DeerMovement>() && scene().findObjectOfType<GameManager>(true))
        --GameManager::deers;

    if (suffix < 0 || suffix >= int(deadbody.size())) {
        eng::Log::errorf("'{}' has no dead body {} (it has {}); it dies without one", root.name(), suffix,
                         deadbody.size());
        return;
    }
    eng::Templates::spawn(deadbody[size_t(suffix)], root.transform().position(), root.transform().rotation());
    scene().destroy(root, kRemoveAfterDeath);
}
