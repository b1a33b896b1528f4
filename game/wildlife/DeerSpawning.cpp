#include "game/wildlife/DeerSpawning.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/level/GameManager.h"
#include "game/wildlife/DeerMovement.h"

void DeerSpawning::onCreate() {
    if (deerInstance.empty()) {
        eng::Log::errorf("DeerSpawning on '{}' has no animal template", object().name());
        return;
    }
    const eng::Transform& here = transform();
    eng::Object* parent = animalSpawner.get();
    eng::Object* copy = eng::Templates::spawn(deerInstance, here.position(), here.rotation(), parent);
    if (!copy) return; // the registry has logged the unknown name
    spawned_ = copy;

    if (GameManager* gm = GameManager::Instance)
        gm->cameraObjects.emplace_back(copy);
    else
        eng::Log::warningf("DeerSpawning on '{}': no level setup to hand '{}' to", object().name(), copy->name());

    copy->transform().setParent(nullptr, true);

    DeerMovement* mover = copy->getComponent<DeerMovement>();
    if (!mover) {
        // The level counts animals by their DeerMovement: one without it would be killable but never counted.
        eng::Log::errorf("DeerSpawning on '{}': template '{}' has no DeerMovement on its root", object().name(),
                         deerInstance);
        return;
    }
    if (eng::Object* rig = mover->CameraHolderPersonal.get()) rig->setActive(false);
}
