/*
 * Handles every bullet that hits a large animal: the struck zone is worked out first, then it sets
 * the damage multiplier, the dead-body index, the label and the counter. Damage goes in before the
 * health is read, so the last step can tell a wounded animal from a dead one. The bullet component
 * is destroyed at the end, as the steps before it read the bullet.
 */
#include "game/wildlife/Hit_Wound.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "game/level/GUIManager.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/Ovik_Bullet.h"
#include "game/wildlife/VitalZone.h"

#include <glm/geometric.hpp>

void Hit_Wound::onStart() {
    if (!damageManage)
        if (eng::Object* root = RootObject.get()) damageManage = root->getComponent<DamageManager>();
}

// Matches the zone names exactly, case included. The result multiplies DamageMult: with the
// default values a leg shot gives 1 * 0.5 = 0.5 and a heart shot 1 * 4 = 4.
float Hit_Wound::zoneMult(const std::string& zone) const {
    if (zone == "head") return HeadMult;
    if (zone == "Heart") return HeartMult;
    if (zone == "Lungs") return LungsMult;
    if (zone == "FrontLeg" || zone == "BackLeg") return LegMult;
    return 1.f;
}

void Hit_Wound::OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) {
    ++hits;
    const std::string zone = vitalZoneOf(hit, bullet.transform().forward());
    const float distance = glm::distance(bullet.pointShoot, hit.point);
    DamageManager* dm = damageManage.get();
    if (dm) {
        const eng::Vec3 velocity = bullet.transform().forward() * float(bullet.HitForce);
        dm->ApplyDamage(scaledDamage(DamageMult * zoneMult(zone), bullet.Damage), velocity, distance,
                        zone == "head" ? HeadSuffix : Suffix);
    }
    AddAudio(hit.point);
    Ovik_BulletHiter::OnHit(hit, bullet);

    // Has no once-only flag, so a second bullet in the same zone spawns another board and counts
    // again.
    auto label = [&](const char* line, const std::string& board, int* counter) {
        eng::Log::info(line);
        if (!board.empty()) eng::Templates::spawn(board, hit.point, transform().rotation());
        if (counter) ++*counter;
    };
    if (zone == "head")
        label("Head Shoot", headShotCanvas, &GUIManager::headShotCount);
    else if (zone == "Heart")
        label("Heart Shoot", heartShotCanvas, &GUIManager::heartShotCount);
    else if (zone == "Lungs")
        label("Lungs Shoot", lungsShotCanvas, &GUIManager::lungsShotCount);
    else if (zone == "DearBody")
        label("Body Shoot", dearBodyCanvas, nullptr);

    // Still standing: wounded, it runs for good.
    eng::Object* root = RootObject.get();
    // `hp` already includes this hit. Without a manager or a root object the animal is not made to
    // run.
    if (dm && dm->hp >= 1 && root) {
        if (auto* move = root->getComponent<DeerMovement>()) move->running = true;
        eng::Log::infof("'{}' wounded in the {} ({} hp left); it runs", root->name(), zone, dm->hp);
    }
    // The bullet goes on as a plain body; its object is removed by its own rule.
    scene().destroy(bullet);
}
