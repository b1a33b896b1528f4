/*
 * Passes the damage of each hit to the DamageManager and counts it as a head shot, whatever part
 * was struck. Without a manager nothing is counted, but the sound and the base handler still run.
 * The bullet keeps its component and flies on under its own rules.
 */
#include "game/wildlife/Hit_Head.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "game/level/GUIManager.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/Ovik_Bullet.h"

#include <glm/geometric.hpp>

void Hit_Head::onStart() {
    if (!damageManage)
        if (eng::Object* root = RootObject.get()) damageManage = root->getComponent<DamageManager>();
}

void Hit_Head::OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) {
    float distance = glm::distance(bullet.pointShoot, hit.point);
    if (DamageManager* dm = damageManage.get()) {
        eng::Vec3 velocity = bullet.transform().forward() * float(bullet.HitForce);
        dm->ApplyDamage(scaledDamage(DamageMult, bullet.Damage), velocity, distance, Suffix);
        eng::Object* struck = hit.object();
        // A hit may carry no object; an empty line is logged then.
        eng::Log::info(struck ? struck->tag() : std::string());
        ++GUIManager::headShotCount;
        eng::Log::info(std::to_string(GUIManager::headShotCount));
    }
    AddAudio(hit.point);
    Ovik_BulletHiter::OnHit(hit, bullet);
}
