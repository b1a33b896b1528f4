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
} // namespace eng
class flowObject;

/// The menu scene's controller: the panels (main menu, rifle selection, level selection, settings, bonus,
/// loading, more games), the coin displays, the music and graphics settings restored from the store, the
/// level buttons up to the highest unlocked level, the level picked for the gameplay scene, the store
/// links, and the menu's advert calls.
class MenuManager : public eng::Behaviour {
  public:
    // Panels and backdrop (filled in by the scene).
    eng::Ref<eng::Object> Env;
    eng::Ref<eng::Object> mainMenuPanel, weaponsPanel, MorePanal, levelSelectionPanel, settingsPanel,
        BonusPanel, LoadingPanel;
    eng::Ref<eng::Text> coins, coins1, textiiii, newtext;
    eng::Ref<eng::Object> musicOff, musicOn, newmusicOff, newmusicOn;
    eng::Ref<eng::Object> lowgra, medgra, highgra;
    eng::Ref<eng::Object> newlowgra, newmedgra, newhighgra;
    std::vector<eng::Ref<eng::Object>> thumbnail; // 12
    std::vector<eng::Ref<eng::Button>> levelsbut; // 12, not interactable in the scene
    std::vector<eng::Ref<eng::Text>> levelstext;  // 12, hidden in the scene
    std::vector<eng::Ref<eng::Object>> glowslevs; // 12
    eng::Ref<eng::Button> gohunt;
    eng::Ref<eng::Object> weaponsCamera;
    eng::Ref<eng::Object> PnlSelectSniperMsg;
    // The rifle selection's models and stats panels, one per rifle, and their parent.
    std::vector<eng::Ref<eng::Object>> guns, gunsspecs;
    eng::Ref<eng::Object> GunsParents;
    /// The main panel's weapon-range button; shown only when the game has a range scene.
    eng::Ref<eng::Object> rangeButton;
    // The shop: price tags and the buttons that wait for ownership (rifles 2, 3, 4), the purchase messages,
    // the rifle camera's four poses (overview, body, muzzle, scope), the customisation and coin store panels.
    std::vector<eng::Ref<eng::Object>> GunPrices;
    std::vector<eng::Ref<eng::Button>> NextButtons;
    eng::Ref<eng::Text> UnsuffiecentBalance, PurchaseSuccesfully;
    eng::Ref<eng::Object> campos1, campos2, campos3, campos4;
    bool muzlebool = false, bodybool = false, scopebool = false, infaredbool = false, upgaredebool = false,
         backbool = false;
    std::vector<eng::Ref<eng::Object>> insidebuttonimagwa; // muzzle, body, scope, infrared highlights
    eng::Ref<eng::Object> updatepanel, updatepanelback, storepanel;
    eng::Ref<flowObject> flowobj;
    /// The bonus panel's daily claim and the line that says whether today's is still to be had.
    eng::Ref<eng::Button> dailyBonusButton;
    eng::Ref<eng::Text> dailyBonusText;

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
    static constexpr int kBonusCoins = 1000;
    /// The rifle camera's approach to its pose: this factor times the frame time, each frame.
    static constexpr float kCameraFollow = 5.f;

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
    // The shop.
    void BuyWeapon(eng::Button* buyButton);
    void updatebutoninweponpajnel();
    void storebutoninweponpajnel();
    /// Customises rifle k: it becomes the chosen rifle and the customisation shop opens on it (owned rifles
    /// only).
    void CustomiseWeapon(int k);
    void muzzleupdate();
    void bodyupdate();
    void scopeupdate();
    void infaredupdate();
    void upgateweponbut();
    void backbuttfromupgratde();
    /// Leaves the customisation shop or the coin store for the rifle panel, on the chosen rifle.
    void CloseShop();
    void GiveReward();
    /// The bonus panel's offer: GiveReward's 1000 coins once per calendar day.
    void ClaimDailyBonus();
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
    void refreshCoinTexts(int balance);
    void refreshDailyBonus();
    void selectCategory(bool& flag, size_t highlight);
    void updateShop();
    int lastCoins_ = -1;

    static inline const bool tracked_ = eng::Statics::track(bClick) && eng::Statics::track(nextBool) &&
                                        eng::Statics::track(ad_SettingClose) &&
                                        eng::Statics::track(ad_SelectionScene) &&
                                        eng::Statics::track(Instance);
};
