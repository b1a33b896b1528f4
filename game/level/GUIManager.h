#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <vector>

namespace eng {
class Camera;
class Canvas;
class Object;
class Slider;
class Text;
class UIImage;
}
class Gun;
class NewWeaponUnlocked;
class SceneFadeInOut;

/// The gameplay screen's controller: decides loss (player dead or countdown over) and win (no animal left),
/// shows the pause, game-over and level-complete panels with time stopped behind them, pays the reward,
/// records progress, hands out rifle 2 on the second completion of a run, and binds the zoom slider.
class GUIManager : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName PauseMenu{"PauseMenu"};
        static inline const eng::MethodName Resume{"Resume"};
        static inline const eng::MethodName Replay{"Replay"};
        static inline const eng::MethodName Home{"Home"};
        static inline const eng::MethodName NextLevel{"NextLevel"};
        static inline const eng::MethodName InstructionPlay{"InstructionPlay"};
        static inline const eng::MethodName closePanel{"closePanel"};
        static inline const eng::MethodName LevelCompleted{"LevelCompleted"};
        static inline const eng::MethodName ShowBanner1{"ShowBanner1"};
        static inline const eng::MethodName FncNewGunUnlockComplete{"FncNewGunUnlockComplete"};
        static inline const eng::MethodName GameOverConditions{"GameOverConditions"};
        static inline const eng::MethodName LevelClearConditions{"LevelClearConditions"};
        static inline const eng::MethodName GameOver{"GameOver"};
        static inline const eng::MethodName LevelComplete{"LevelComplete"};
    };

    std::vector<eng::Ref<eng::Object>>
        ObjectsWhichYouWantToDisable; // switched off the moment the level is won
    eng::Ref<Gun> player;             // found at start
    eng::Ref<eng::Camera> fpsCam;
    eng::Ref<eng::Slider> zoomSlider;
    eng::Ref<eng::Object> actionCam; // optional
    eng::Ref<eng::Object> InstructionsPanel;
    eng::Ref<eng::Object> PauseMenuPanel; // its animator has the bool "PauseMenuOff"
    eng::Ref<eng::Object> gameOverPanel;
    eng::Ref<eng::Text> gameOverReason; // optional: says why the level was lost
    eng::Ref<eng::Object> levelCompletePanel;
    eng::Ref<eng::Object> pausebut;
    bool pause = false;
    bool once = false;
    bool LvlOnce = false;
    bool LvlOnce1 = false;
    bool levelCompleted = false;
    bool adOnce = false;
    static inline int headShotCount = 0;
    static inline int lungsShotCount = 0;
    static inline int heartShotCount = 0;
    static inline int pse = 0;     // pause panel openings in this run of the game
    static inline int lvl_cmp = 0; // level completions in this run
    static inline int lvl_fld = 0; // game overs in this run
    static inline GUIManager* Instance = nullptr;
    eng::Ref<eng::UIImage> Crosshair;
    eng::Ref<eng::Canvas> Notification;
    eng::Ref<eng::Canvas> GamePlay;
    float LevelCompleteUiShowDelay = 1.f; // game seconds
    bool isLevelCompleted = false;
    eng::Ref<NewWeaponUnlocked> sNewWeaponUnlocked;
    std::vector<eng::Ref<eng::Camera>> SceneCameras; // filled when the rifle-2 notice shows
    eng::Ref<SceneFadeInOut> sSceneFadeInOut;
    eng::Ref<eng::Text> rewardText; // on the level-complete panel: the coins the store now holds for the win
    eng::Ref<eng::Text> hitsText;   // on the level-complete panel: the level's head, heart and lung hits

    /// Opens the pause panel, or closes it when open (pause button, back key).
    void PauseMenu();
    /// Closes the pause panel and hides the banner.
    void Resume();
    /// Reloads the current scene.
    void Replay();
    /// Loads the menu scene (build index 1).
    void Home();
    /// Loads the menu scene so that it opens on the rifle selection.
    void NextLevel();
    /// Sets the rifle's zoom step to the slider's value, rounded half to even.
    void ChangeZoom(const eng::Slider& slider);
    /// Play begins: action camera on, instructions hidden, time scale 1.
    void InstructionPlay();
    /// Deactivates the given object (close buttons).
    void closePanel(eng::Object* panel);
    /// The delay after the win is over; the fade to black may start (called by name).
    void LevelCompleted();
    /// Shows the banner at placement 6 (rifle-2 notice).
    void ShowBanner1();
    /// Enables the notification and gameplay canvases again (rifle-2 notice).
    void FncNewGunUnlockComplete();
    /// Tutorial level only: game over when the level ends without a head shot.
    void GameOverConditions();
    /// Tutorial level only: the level is won after two head shots.
    void LevelClearConditions();
    /// The game-over routine: one outcome advert per scene, then the game-over panel with time stopped.
    void GameOver();
    /// The level-complete routine (at most once per scene): panel, reward, progress, maybe the rifle-2
    /// notice.
    void LevelComplete();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;
    const eng::MethodTable& methods() const override;

  private:
    void closePauseSteps();
    void disableListed();
    bool playerDead() const;
    bool tutorialLevel() const;
    void findRifle();
    void showResults(int coinsPaid, bool saved);

    static inline const bool tracked_ = eng::Statics::track(Instance) && eng::Statics::track(headShotCount) &&
                                        eng::Statics::track(lungsShotCount) &&
                                        eng::Statics::track(heartShotCount) && eng::Statics::track(pse) &&
                                        eng::Statics::track(lvl_cmp) && eng::Statics::track(lvl_fld);
};
