#include "game/wildlife/DeerSpawning.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/level/GameManager.h"
#include "game/wildlife/DeerMovement.h"

void DeerSpawning::onCreate() {
    if (deerInstance.empty()) {
        eng::Log::errorf("DeerSpawning on '{}' has no animal template", object().name());
        return;
    }
    const eng::Transform& here = transform();
    eng::Object* parent = animalSpawner.get();
    if (!eng::Templates::has(deerInstance)) {
        eng::Log::errorf("DeerSpawning on '{}': no template named '{}'", object().name(), deerInstance);
        return;
    }
    // The copy's own creation hooks wait until it stands free at the root: a hit handler takes its animal
    // from the root of its tree when created, and under the spawner that would be the level, not the animal.
    eng::Scene& s = scene();
    s.beginBuild();
    eng::Object* copy = eng::Templates::spawn(deerInstance, here.position(), here.rotation(), parent);
    if (!copy) { // can't happen for a known name; wake nothing but ourselves
        s.endBuild(&object());
        return;
    }
    spawned_ = copy;

    if (GameManager* gm = GameManager::Instance)
        gm->cameraObjects.emplace_back(copy);
    else
        eng::Log::warningf("DeerSpawning on '{}': no level setup to hand '{}' to", object().name(),
                           copy->name());

    copy->transform().setParent(nullptr, true);

    if (DeerMovement* mover = copy->getComponent<DeerMovement>()) {
        if (eng::Object* rig = mover->CameraHolderPersonal.get()) rig->setActive(false);
    } else {
        // The level counts animals by their DeerMovement: one without it would be killable but never counted.
        eng::Log::errorf("DeerSpawning on '{}': template '{}' has no DeerMovement on its root",
                         object().name(), deerInstance);
    }
    s.endBuild(copy);
}
