/*
 * Sets up the level whose number is in the store, in two stages. onCreate reads the level and
 * rifle numbers, picks the rig, switches on scenery and waypoints, places the rig and hands the
 * objective to the typer. ActivateLevel, scheduled one second later, switches on the level object,
 * counts its animals into deers and raises levelsActivated. GUIManager does not take deers for a
 * win until that flag is up. From then on onFrame copies the counts into the texts.
 */
#include "game/level/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/ColorCorrection.h"
#include "engine/services/AdService.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/content/RifleKinds.h"
#include "game/level/RunReport.h"
#include "game/level/StoreKeys.h"
#include "game/level/TextTyper.h"
#include "game/level/Timer.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/wildlife/DeerMovement.h"

#include <array>

namespace {
const std::array<const char*, 12> kObjectives = {
    "Hunt Down Deer within Time to Complete The Level.",
    "Hunt Down Two Deers within Time to Complete The Level.",
    "Hunt Down Three Deers within Time to Complete The Level.",
    "Hunt Down Four Deers within Time to Complete The Level.",
    "Hunt Down Five Cape Buffalos within Time to Complete The Level.",
    "Hunt Down Six Rhinoceros within Time to Complete The Level.",
    "There are Bunch of Animals there, Hunt Them All within Time to Complete The Level.",
    "Hunt Down all Animals within Time, that are showing on your Map.",
    "Hunt Down all Animals from the jungle within Time to Complete.",
    "There Are Plenty Of animals There, Hunt Them All Within Time To Complete.",
    "Hunt Down all Animals In Specified Time to Complete The Level.",
    "Hunt Down all Animals within Time that are showing on your Map.",
};

// Gives null for a negative or too large index as well as for an empty reference, so a scene with
// a shorter list skips that step instead of reading past the end.
template <class T> T* at(const std::vector<eng::Ref<T>>& v, int i) {
    return i >= 0 && i < int(v.size()) ? v[size_t(i)].get() : nullptr;
}
} // namespace

std::string GameManager::objectiveText(int lvl) {
    // Levels count from 1 and the table from 0: level 5 reads index 4, the Cape Buffalo line.
    return lvl >= 1 && lvl <= 12 ? kObjectives[size_t(lvl - 1)] : std::string();
}

bool GameManager::usesSecondEnvironment(int lvl) {
    return lvl == 2 || lvl == 5 || lvl == 6 || lvl == 9 || lvl == 10;
}

const eng::MethodTable& GameManager::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::ActivateLevel, &GameManager::ActivateLevel);
        m.add(Calls::Deactive, &GameManager::Deactive);
        m.add(Calls::FncHideAllCutSceneCameras, &GameManager::FncHideAllCutSceneCameras);
        m.add(Calls::InfraredFunc, &GameManager::InfraredFunc);
        return m;
    }();
    return t;
}

// Returns null when there is no rig or no rifle below it, so callers must test the result.
eng::Object* GameManager::firstGunObject() const {
    eng::Object* rig = finalSniper.get();
    if (!rig) return nullptr;
    if (auto* holder = rig->getComponent<GunHanddle>()) {
        if (!holder->Guns.empty() && holder->Guns.front()) return &holder->Guns.front()->object();
    }
    // The holder collects its rifles only at its start; before that, its first rifle is the first below it.
    if (Gun* g = rig->getComponentInChildren<Gun>(true)) return &g->object();
    return nullptr;
}

void GameManager::onCreate() {
    Instance = this;
    if (auto* env = Environments.get()) env->setActive(true);
    if (auto* ads = eng::AdService::instance()) ads->hideBanner();
    infraCheck = true;
    fSniper = eng::PreferenceStore::getInt(game::keys::Sniper, 0);
    // The two fallbacks differ: without a stored level the game sets up level 1, while a missing
    // rifle number becomes 0, fails the range check below and leaves finalSniper as the scene set
    // it.
    n = eng::PreferenceStore::getInt(game::keys::StartDeerlevel, 1);
    // Static, so it must be lowered before the one-second wait. Still true from the last scene, it
    // would let GUIManager take an old deers of 0 for a win.
    levelsActivated = false;
    RunReport::startLevel(n, eng::PreferenceStore::getInt(game::keys::Coins, 0));

    // Each rifle's row names the field that holds its rig.
    if (fSniper >= 1 && fSniper <= int(game::rifles::kCount))
        finalSniper = this->*game::rifles::kAll[size_t(fSniper - 1)].slot;
    else
        eng::Log::warningf("Rifle {} is outside 1..{}; the scene's rifle stays", fSniper,
                           game::rifles::kCount);

    auto* typer = getComponent<TextTyper>();
    if (n >= 1 && n <= 12) {
        if (auto* env = Environments.get()) {
            if (usesSecondEnvironment(n))
                if (auto* c = env->transform().child(1)) c->object().setActive(true);
            if (auto* c = env->transform().child(0)) c->object().setActive(true);
        }
        if (auto* groups = wayPointsGroupSlection.get())
            if (auto* g = groups->transform().child(n - 1)) g->object().setActive(true);
        if (typer) typer->Messenger(objectiveText(n));
        schedule(Calls::ActivateLevel, 1.f);
        // Level 3 takes timers[2]. When the list is too short for the level, timeLeft keeps the
        // value it had.
        if (n - 1 < int(timers.size())) Timer::timeLeft = timers[size_t(n - 1)];
        if (eng::Object* sp = at(spawnPoint, n - 1); sp && finalSniper) {
            finalSniper->transform().setPosition(sp->transform().position());
            finalSniper->transform().setRotation(sp->transform().rotation());
        }
    } else {
        eng::Log::warningf("Level {} is outside 1..12; no level is set up", n);
    }

    if (typer) typer->SelectedGun = finalSniper;
    // Switched off here and again by Deactive 0.1 seconds later. By then the holder can have
    // filled Guns, whose first rifle need not be the one found below the rig now.
    if (eng::Object* gun = firstGunObject()) gun->setActive(false);
    schedule(Calls::Deactive, 0.1f);
}

void GameManager::onStart() { FncHideAllCutSceneCameras(); }

void GameManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::Deactive() {
    if (eng::Object* gun = firstGunObject()) gun->setActive(false);
}

void GameManager::ActivateLevel() {
    // The order matters: the level object must be active before its animals are counted, and deers
    // must be set before levelsActivated so that the flag is not seen with an old count.
    // startdeerscounr keeps the starting total for the level-complete text.
    if (eng::Object* lvl = at(level, n - 1)) lvl->setActive(true);
    deers = int(scene().findObjectsOfType<DeerMovement>().size());
    if (auto* t = remainingDeers.get()) t->setEnabled(true);
    levelsActivated = true;
    startdeerscounr = deers;
    eng::Log::infof("Level {} activated with {} animals", n, deers);
}

void GameManager::FncHideAllCutSceneCameras() {
    for (auto& ref : cameraObjects) {
        eng::Object* animal = ref.get();
        if (!animal) continue;
        if (auto* mover = animal->getComponent<DeerMovement>())
            if (auto* cam = mover->CameraHolderPersonal.get()) cam->setActive(false);
    }
}

void GameManager::onFrame() {
    // Waits for the first frame on which cameraObjects has an entry, then turns on that one
    // animal's camera. cutSceneCamera is set even if the animal or its camera is missing, so there
    // is a single try per scene.
    if (!cameraObjects.empty() && !cutSceneCamera) {
        if (eng::Object* first = cameraObjects.front().get())
            if (auto* mover = first->getComponent<DeerMovement>())
                if (auto* cam = mover->CameraHolderPersonal.get()) cam->setActive(true);
        cutSceneCamera = true;
    }
    if (auto* t = remainingDeers.get(); t && t->enabled()) t->text = std::to_string(deers);
    if (auto* t = pausescreentext.get()) t->text = "Hunt Down No Of Animals  " + std::to_string(deers);
    if (auto* t = gameovertext.get()) t->text = "Remaining No Of Animals  " + std::to_string(deers);
    if (auto* t = gamecompletetext.get())
        t->text = "Hunt Down Total Animals  " + std::to_string(startdeerscounr);
}

// Looks for the effect on the first child of the rig's third child, so the rig's child order must
// stay as it is.
void GameManager::InfraredFunc() {
    eng::ColorCorrection* effect = nullptr;
    if (eng::Object* rig = finalSniper.get())
        if (auto* third = rig->transform().child(2))
            if (auto* cam = third->child(0)) effect = cam->object().getComponent<eng::ColorCorrection>();
    if (!effect) {
        eng::Log::warning("The rifle has no infrared colour correction");
        return;
    }
    // infraCheck is true while the effect is off. The first call therefore enables the effect,
    // sets the flag to false and logs "false".
    if (infraCheck) {
        effect->setEnabled(true);
        infraCheck = false;
    } else {
        effect->setEnabled(false);
        infraCheck = true;
    }
    eng::Log::info(infraCheck ? "true" : "false");
}
