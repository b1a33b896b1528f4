/*
 * Handles one bullet hit on an animal: it passes scaled damage and a push to the DamageManager,
 * plays the sound, runs the base handler, then logs, labels and counts the zone struck. `OnlyOnce`
 * is cleared at the end, so a later bullet returns at once, without damage or sound, and keeps its
 * component. The manager is taken from the root object in onStart unless it is already set.
 */
#include "game/wildlife/Hit_Body.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "game/level/GUIManager.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/Ovik_Bullet.h"
#include "game/wildlife/VitalZone.h"

#include <glm/geometric.hpp>

void Hit_Body::onStart() {
    once = false;
    if (!damageManage)
        if (eng::Object* root = RootObject.get()) damageManage = root->getComponent<DamageManager>();
}

void Hit_Body::OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) {
    if (!OnlyOnce) return;
    float distance = glm::distance(bullet.pointShoot, hit.point);
    if (DamageManager* dm = damageManage.get()) {
        eng::Vec3 velocity = bullet.transform().forward() * float(bullet.HitForce);
        dm->ApplyDamage(scaledDamage(DamageMult, bullet.Damage), velocity, distance, Suffix);
    }
    AddAudio(hit.point);
    Ovik_BulletHiter::OnHit(hit, bullet);

    if (!once) {
        const std::string tag =
            vitalZoneOf(hit, bullet.transform().forward()); // a trunk hit may reach an organ
        auto label = [&](const char* line, const std::string& board, int* counter) {
            eng::Log::info(line);
            if (!board.empty()) eng::Templates::spawn(board, hit.point, transform().rotation());
            if (counter) ++*counter;
            once = true;
        };
        // Tags are compared exactly, case included. A zone outside these four shows no label and
        // leaves `once` false, yet still uses up the one accepted hit.
        if (tag == "head")
            label("Head Shoot", headShotCanvas, &GUIManager::headShotCount);
        else if (tag == "Heart")
            label("Heart Shoot", heartShotCanvas, &GUIManager::heartShotCount);
        else if (tag == "Lungs")
            label("Lungs Shoot", lungsShotCanvas, &GUIManager::lungsShotCount);
        else if (tag == "DearBody")
            label("Body Shoot", dearBodyCanvas, nullptr);
    }
    OnlyOnce = false;
    // The bullet goes on as a plain body; its object is removed by its own rule.
    scene().destroy(bullet);
}
