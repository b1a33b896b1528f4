#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <string_view>
#include <vector>

namespace eng {
class AudioSource;
class Button;
class Object;
class Text;
}

/// The menu scene's controller: the panels (main menu, rifle selection, level selection, settings, bonus,
/// loading, more games), the coin displays, the music and graphics settings restored from the store, the
/// level buttons up to the highest unlocked level, the level picked for the gameplay scene, the store
/// links, and the menu's advert calls.
class MenuManager : public eng::Behaviour {
public:
    // Panels and backdrop (filled in by the scene).
    eng::Ref<eng::Object> Env;
    eng::Ref<eng::Object> mainMenuPanel, weaponsPanel, MorePanal, levelSelectionPanel, settingsPanel, BonusPanel,
        LoadingPanel;
    eng::Ref<eng::Text> coins, coins1, textiiii, newtext;
    eng::Ref<eng::Object> musicOff, musicOn, newmusicOff, newmusicOn;
    eng::Ref<eng::Object> lowgra, medgra, highgra;
    eng::Ref<eng::Object> newlowgra, newmedgra, newhighgra;
    std::vector<eng::Ref<eng::Object>> thumbnail;  // 12
    std::vector<eng::Ref<eng::Button>> levelsbut;  // 12, not interactable in the scene
    std::vector<eng::Ref<eng::Text>> levelstext;   // 12, hidden in the scene
    std::vector<eng::Ref<eng::Object>> glowslevs;  // 12
    eng::Ref<eng::Button> gohunt;
    eng::Ref<eng::Object> weaponsCamera;
    eng::Ref<eng::Object> PnlSelectSniperMsg;
    // The rifle selection's models and spec panels, one per rifle, and their parent.
    std::vector<eng::Ref<eng::Object>> guns, gunsspecs;
    eng::Ref<eng::Object> GunsParents;
    /// The main panel's weapon-range button; shown only when the game has a range scene.
    eng::Ref<eng::Object> rangeButton;

    static inline eng::Ref<eng::AudioSource> bClick;
    /// False opens the menu on the rifle selection (the level outcome's next-level button clears it).
    static inline bool nextBool = true;
    static inline int ad_SettingClose = 0;   // calls of AD_SettingClose in this run
    static inline int ad_SelectionScene = 0; // calls of AD_SelectionScene in this run
    static inline MenuManager* Instance = nullptr;

    int levellock = 0;
    int currentGun = 0;

    static constexpr std::string_view kRangeSceneName = "Range";
    /// The settings and bonus panels' animator bool: true slides the panel away.
    static constexpr const char* kPanelOffBool = "PauseMenuOff";
    static constexpr int kPlacementMenuBanner = 0;
    static constexpr int kPlacementSelection = 1;
    static constexpr int kPlacementEveryThird = 9;

    // Navigation and the level map.
    void Play();
    void PlayLevel(int n);
    void loadscenlevel();
    void UnlockLevels();
    void Thumbnail_Func();
    // Settings.
    void Settings();
    void CloseSettings();
    void MusicToggle(int n);
    void ToggleLowGraphics(bool on);
    void ToggleMidGraphics(bool on);
    void ToggleHighGraphics(bool on);
    void settingbutoninweponpajnel();
    // Panels.
    void DeactivateMenu(eng::Object* panel);
    void ActivateMenu(eng::Object* panel);
    void MoreGamesPanal();
    void NoMoreGames();
    void BonusButton();
    void CloseBonusPanel();
    void SoundFunc();
    // Store links and leaving.
    void YesMoreGames();
    void RateUs();
    void MoreGame1();
    void MoreGame2();
    void MoreGame3();
    void MoreGame4();
    void MoreGame5();
    void Quit();
    /// Opens the weapon-range scene when the game has one.
    void WeaponRange();
    // The rifle selection (the shop and customisation come later).
    void SelectWeapon(int i);
    void NextWeapon(eng::Object* next);
    void thisWeapon(eng::Object* th);
    void PrevWeapon(eng::Object* prev);
    void CheckIfSniperIsNeeded();
    void ActivatePnlSelectSniper(bool on);
    void HideAllGuns();
    // Adverts.
    void Banner();
    void AD_SettingClose();
    void AD_SelectionScene();
    void show_Rewarded_Video_AD(int placement);
    void onRewardedVideoCompletedNew();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

private:
    void click();
    void applyGraphics(std::string_view level, bool showNew);
    void showRifle(int index);
    int lastCoins_ = -1;

    static inline const bool tracked_ = eng::Statics::track(bClick) && eng::Statics::track(nextBool) &&
                                        eng::Statics::track(ad_SettingClose) &&
                                        eng::Statics::track(ad_SelectionScene) && eng::Statics::track(Instance);
};
