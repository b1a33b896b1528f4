/*
 * Takes a gameplay scene from start to result by polling shared state each frame.
 * SelfDamage::gameOver or Timer::timeOver leads to GameOver, and GameManager::deers at zero leads
 * to a delayed win. The win passes three latches in order: LvlOnce1 when the delay is scheduled,
 * levelCompleted when it ends, and LvlOnce when the fade is dark enough and LevelComplete has run.
 * The two tutorial conditions, reachable by name, share the latches once and LvlOnce1 with
 * onFrame. Panels stop play through the time scale, which Resume, or InstructionPlay in the next
 * scene, sets back to 1.
 */
#include "game/level/GUIManager.h"

#include "game/frontend/ControlsSettingsPanel.h"
#include "game/frontend/MenuManager.h"
#include "game/wildlife/SelfDamage.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/level/GameManager.h"
#include "game/level/NewWeaponUnlocked.h"
#include "game/level/SceneFadeInOut.h"
#include "game/level/StoreKeys.h"
#include "game/level/TextTyper.h"
#include "game/level/Timer.h"
#include "game/level/TutorialHandler.h"
#include "game/rifle/Gun.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Advert placements of the gameplay screen; every third event of a kind asks for the big interstitial.
constexpr int kPlacementEveryThird = 9;
constexpr int kPlacementPause = 7;
constexpr int kPlacementGameOver = 5;
constexpr int kPlacementLevelComplete = 6;
constexpr int kMenuScene = 1;
constexpr float kFadeDarkEnough = 0.7f;
constexpr float kTutorialGameOverDelay = 5.f;

// Callers raise their counter first, so counts 1 and 2 keep the usual placement and count 3
// switches: for the third pause 3 % 3 is 0, which gives placement 9 instead of 7.
int interstitialPlacement(int count, int usual) { return count % 3 == 0 ? kPlacementEveryThird : usual; }

void setActive(const eng::Ref<eng::Object>& ref, bool on) {
    if (eng::Object* o = ref.get()) o->setActive(on);
}

} // namespace

const eng::MethodTable& GUIManager::methods() const {
    // Built on the first call and then shared by all instances. The delayed win and the tutorial's
    // delayed loss are scheduled by name, so LevelCompleted and GameOver must stay in this table.
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::PauseMenu, &GUIManager::PauseMenu);
        m.add(Calls::Resume, &GUIManager::Resume);
        m.add(Calls::Replay, &GUIManager::Replay);
        m.add(Calls::Home, &GUIManager::Home);
        m.add(Calls::NextLevel, &GUIManager::NextLevel);
        m.add(Calls::InstructionPlay, &GUIManager::InstructionPlay);
        m.add(Calls::closePanel, &GUIManager::closePanel);
        m.add(Calls::LevelCompleted, &GUIManager::LevelCompleted);
        m.add(Calls::ShowBanner1, &GUIManager::ShowBanner1);
        m.add(Calls::FncNewGunUnlockComplete, &GUIManager::FncNewGunUnlockComplete);
        m.add(Calls::GameOverConditions, &GUIManager::GameOverConditions);
        m.add(Calls::LevelClearConditions, &GUIManager::LevelClearConditions);
        m.add(Calls::GameOver, &GUIManager::GameOver);
        m.add(Calls::LevelComplete, &GUIManager::LevelComplete);
        return m;
    }();
    return t;
}

void GUIManager::onCreate() {
    Instance = this;
    // A new scene never starts lost.
    SelfDamage::gameOver = false;
    // Both flags are static and outlast a scene load. Left set by a loss, they would make onFrame
    // call GameOver again right after a Replay.
    Timer::timeOver = false;
}

void GUIManager::onDestroy() {
    // Cleared only while it still points here, so a manager created before this one is destroyed
    // keeps its own registration.
    if (Instance == this) Instance = nullptr;
}

bool GUIManager::playerDead() const { return SelfDamage::gameOver; }

bool GUIManager::tutorialLevel() const {
    return eng::PreferenceStore::getInt(game::keys::StartDeerlevel) == 1;
}

// Follows a fixed path: the third child of GameManager's finalSniper, then the third child of
// that. GameManager chooses finalSniper in its onCreate, so this has to run later, from onStart. A
// rig built differently falls back to a search of the scene. If that fails too, player is null,
// which is why its users test it.
void GUIManager::findRifle() {
    Gun* gun = nullptr;
    if (GameManager* gm = GameManager::Instance)
        if (eng::Object* rig = gm->finalSniper.get())
            if (eng::Transform* head = rig->transform().child(2))
                if (eng::Transform* rifle = head->child(2)) gun = rifle->object().getComponent<Gun>();
    if (!gun) {
        gun = scene().findObjectOfType<Gun>(true);
        eng::Log::warningf("GUIManager: no rifle on the level's rig; {}",
                           gun ? "using the first rifle in the scene" : "the zoom slider drives nothing");
    }
    player = gun;
}

void GUIManager::onStart() {
    // These counters are static, so the last level's hits must be cleared here. The counters pse,
    // lvl_cmp and lvl_fld are left alone because they run across scenes.
    headShotCount = lungsShotCount = heartShotCount = 0;

    findRifle();
    if (eng::Slider* slider = zoomSlider.get()) {
        Gun* gun = player.get();
        int steps = gun ? int(gun->ZoomFOVLists.size()) : 0;
        // The maximum is the last index of ZoomFOVLists: five steps give 4. One step gives 0, and
        // no steps or no rifle gives -1; in both cases the slider is locked below.
        float maxValue = float(steps - 1);
        // A rifle without zoom steps would put the maximum below the minimum; keep the slider's range sane.
        slider->setMaxValue(std::max(maxValue, slider->minValue()));
        if (maxValue <= 0.f) slider->interactable = false;
    }

    once = LvlOnce = LvlOnce1 = levelCompleted = false;
    InstructionPlay();
    sSceneFadeInOut = scene().findObjectOfType<SceneFadeInOut>();
    isLevelCompleted = false;
}

void GUIManager::onFrame() {
    // Searched again until found, because the win waits on the fade's alpha: without a
    // SceneFadeInOut, onFrame does not get as far as LevelComplete.
    if (!sSceneFadeInOut) sSceneFadeInOut = scene().findObjectOfType<SceneFadeInOut>();

    // Not over the briefing, and not while the controls settings take the key for themselves.
    if (eng::Input::backKeyDown() && TextTyper::chkTrue && !ControlsSettingsPanel::anyOpen()) PauseMenu();

    // GameOver has no guard of its own against a second call, so once supplies it.
    // GameOverConditions sets the same flag while its delayed game over is pending, which keeps
    // this branch from showing the panel early.
    if ((playerDead() || Timer::timeOver) && !once) {
        eng::Log::info("Here it is");
        GameOver();
        once = true;
    }

    // Before ActivateLevel has counted the animals, deers may be 0 or left over from another
    // level, so levelsActivated must be checked too. LvlOnce1 keeps the win from being scheduled
    // again on each later frame.
    if (GameManager::deers <= 0 && !LvlOnce1 && GameManager::levelsActivated) {
        disableListed();
        schedule(Calls::LevelCompleted, LevelCompleteUiShowDelay);
        LvlOnce1 = true;
    }

    // Repeats each frame after the delay: sceneStarting is held false until alpha reaches 0.7,
    // then the panel is shown and LvlOnce ends the polling.
    if (levelCompleted && !LvlOnce) {
        if (SceneFadeInOut* fade = sSceneFadeInOut.get()) {
            fade->sceneStarting = false;
            if (fade->alpha() >= kFadeDarkEnough) {
                LevelComplete();
                LvlOnce = true;
            }
        }
    }
}

void GUIManager::disableListed() {
    for (auto& ref : ObjectsWhichYouWantToDisable)
        setActive(ref, false);
}

void GUIManager::PauseMenu() {
    // The flag flips first and the code acts on the new value, so one method serves both
    // directions. Only an opening raises pse, and the banner keeps placement 7 even when the
    // interstitial switches to 9.
    pause = !pause;
    if (!pause) {
        closePauseSteps();
        return;
    }
    ++pse;
    if (auto* ads = eng::AdService::instance()) {
        ads->requestInterstitial(interstitialPlacement(pse, kPlacementPause));
        ads->showBanner(kPlacementPause);
    }
    setActive(pausebut, false);
    setActive(actionCam, false);
    setActive(PauseMenuPanel, true);
    eng::Time::setTimeScale(0.f);
    if (eng::Object* panel = PauseMenuPanel.get())
        if (auto* anim = panel->getComponent<eng::Animator>()) anim->setBool("PauseMenuOff", false);
}

// Shared by Resume and the closing half of PauseMenu. It does not touch the pause flag, which its
// callers must have cleared.
void GUIManager::closePauseSteps() {
    setActive(pausebut, true);
    setActive(actionCam, true);
    setActive(PauseMenuPanel, false);
    eng::Time::setTimeScale(1.f);
}

void GUIManager::Resume() {
    if (auto* ads = eng::AdService::instance()) ads->hideBanner();
    // Set outright, not flipped, so that the next PauseMenu call opens the panel even if Resume
    // ran while it was closed.
    pause = false;
    closePauseSteps();
}

void GUIManager::Replay() {
    if (auto* ads = eng::AdService::instance()) ads->hideBanner();
    eng::Engine::get().loadScene(scene().buildIndex());
}

void GUIManager::Home() {
    if (auto* ads = eng::AdService::instance()) ads->hideBanner();
    eng::Engine::get().loadScene(kMenuScene);
}

void GUIManager::NextLevel() {
    if (auto* ads = eng::AdService::instance()) ads->hideBanner();
    MenuManager::nextBool = false; // the menu opens on the rifle selection
    eng::Engine::get().loadScene(kMenuScene);
}

void GUIManager::ChangeZoom(const eng::Slider& slider) {
    // Ties go to the even step: 0.5 becomes 0, while 1.5 and 2.5 both become 2. The tutorial below
    // is told of the change with or without a rifle.
    if (Gun* gun = player.get())
        gun->IndexZoom = eng::math::roundToIntHalfEven(slider.value());
    else
        eng::Log::warning("ChangeZoom: no rifle to zoom");
    if (auto* tutorial = scene().findObjectOfType<TutorialHandler>())
        tutorial->object().sendMessage(TutorialHandler::Calls::FiveBoolFunc);
}

void GUIManager::InstructionPlay() {
    setActive(actionCam, true);
    setActive(InstructionsPanel, false);
    // Undoes a time stop left by the last scene's panel. Replay depends on this, since it reloads
    // the scene without touching the time scale and onStart calls this method.
    eng::Time::setTimeScale(1.f);
}

void GUIManager::closePanel(eng::Object* panel) {
    if (panel)
        panel->setActive(false);
    else
        eng::Log::warning("closePanel: no panel given");
}

// Only raises the flag; onFrame watches it and calls LevelComplete when the screen is dark enough.
void GUIManager::LevelCompleted() { levelCompleted = true; }

void GUIManager::ShowBanner1() {
    if (auto* ads = eng::AdService::instance()) ads->showBanner(kPlacementLevelComplete);
}

void GUIManager::FncNewGunUnlockComplete() {
    if (auto* c = Notification.get()) c->setEnabled(true);
    if (auto* c = GamePlay.get()) c->setEnabled(true);
}

void GUIManager::GameOver() {
    // LevelComplete shares adOnce, so only the first outcome in a scene is counted and advertised.
    // The count rises even when there is no advert service.
    if (!adOnce) {
        ++lvl_fld;
        if (auto* ads = eng::AdService::instance()) {
            ads->requestInterstitial(interstitialPlacement(lvl_fld, kPlacementGameOver));
            ads->showBanner(kPlacementGameOver);
        }
        adOnce = true;
    }
    setActive(actionCam, false);
    if (auto* gun = scene().findObjectOfType<Gun>()) gun->Zooming = false;
    eng::Time::setTimeScale(0.f);
    // If the player died and the time also ran out, death is the reason shown.
    if (auto* t = gameOverReason.get()) t->text = playerDead() ? "You were killed" : "Time is up";
    setActive(gameOverPanel, true);
}

void GUIManager::LevelComplete() {
    // LevelComplete can also be called by name, past onFrame's LvlOnce, so this check is what
    // prevents a second reward.
    if (isLevelCompleted) return;
    isLevelCompleted = true;

    if (!adOnce) {
        ++lvl_cmp;
        if (auto* ads = eng::AdService::instance()) {
            ads->requestInterstitial(interstitialPlacement(lvl_cmp, kPlacementLevelComplete));
            ads->showBanner(kPlacementLevelComplete);
        }
        adOnce = true;
    }
    setActive(actionCam, false);
    eng::Time::setTimeScale(0.f);
    setActive(levelCompletePanel, true);

    // The panel tells what the store holds after the win's write, and whether it reached the file.
    const int coinsBefore = eng::PreferenceStore::getInt(game::keys::Coins, 0);
    // The payout is measured as a difference in the store: 300 coins before and 500 after show as
    // +200, and a write that changed nothing shows as +0.
    game::keys::rewardLevelComplete();
    showResults(eng::PreferenceStore::getInt(game::keys::Coins, 0) - coinsBefore,
                eng::PreferenceStore::saved());

    // Read after this win has been counted, so the second completion sees 2. The store check skips
    // the notice for a player who already owns rifle 2.
    if (lvl_cmp == 2 &&
        eng::PreferenceStore::getString(game::keys::ownershipKey(2)) != game::keys::Unlocked) {
        if (auto* ads = eng::AdService::instance()) ads->hideBanner();
        SceneCameras.clear();
        // Cameras are collected first and switched off in a second pass, so the list is not
        // changed while it is walked. Doing this before FncEnable means a camera that the notice
        // turns on stays on.
        for (eng::Camera* cam : eng::Camera::allCameras())
            SceneCameras.emplace_back(cam);
        for (auto& ref : SceneCameras)
            if (eng::Camera* cam = ref.get()) cam->object().setActive(false);
        if (NewWeaponUnlocked* notice = sNewWeaponUnlocked.get())
            notice->FncEnable();
        else
            eng::Log::warning("GUIManager: no rifle-2 notice in the scene");
        if (auto* c = Notification.get()) c->setEnabled(false);
        if (auto* c = GamePlay.get()) c->setEnabled(false);
        if (auto* c = fpsCam.get()) c->setEnabled(false);
    }
}

void GUIManager::showResults(int coinsPaid, bool saved) {
    if (auto* t = rewardText.get())
        t->text =
            saved ? fmt::format("+{} coins", coinsPaid) : fmt::format("+{} coins (not saved)", coinsPaid);
    if (auto* t = hitsText.get())
        t->text = fmt::format("Head {}   Heart {}   Lungs {}", headShotCount, heartShotCount, lungsShotCount);
}

void GUIManager::GameOverConditions() {
    if (!tutorialLevel()) return;
    bool ended = playerDead() || Timer::timeOver || GameManager::deers <= 0;
    // The first of this method and onFrame to see the end sets once, and the other then stays
    // quiet. Setting it here at scheduling time holds back onFrame's immediate panel for the
    // five-second delay. With one head shot or more, nothing happens here.
    if (ended && !once && TextTyper::chkTrue && headShotCount <= 0) {
        disableListed();
        schedule(Calls::GameOver, kTutorialGameOverDelay);
        once = true;
    }
}

void GUIManager::LevelClearConditions() {
    if (!tutorialLevel()) return;
    // LvlOnce1 is shared with the win test in onFrame, so the win is scheduled one time even when
    // the second head shot also takes the last animal.
    if (!LvlOnce1 && GameManager::levelsActivated && headShotCount == 2) {
        disableListed();
        schedule(Calls::LevelCompleted, LevelCompleteUiShowDelay);
        if (Gun* gun = player.get()) gun->Zooming = false;
        LvlOnce1 = true;
    }
}
