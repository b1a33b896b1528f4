#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng
class MenuManager;

// The menu's panels, built on the menu canvas and wired to the menu controller's operations.
namespace game::menu {

/// Object names the menu's players (and the bot) look for.
inline constexpr const char* kPlayButton = "PlayButton";
inline constexpr const char* kSelectButton = "Select";
inline constexpr const char* kGoHunt = "GoHunt";
inline constexpr const char* kNextSlide = "NextSlide";
inline constexpr const char* kPreviousSlide = "PreviousSlide";
inline constexpr const char* kLevelButton = "LevelButton"; // followed by the level number
inline constexpr const char* kBuyButton = "BuyWeapon";
inline constexpr const char* kCustomiseButton = "Customise";
inline constexpr const char* kDailyBonus = "DailyBonus";
inline constexpr int kRewardedPlacement = 3;
/// What each rifle costs. A won hunt pays 500: rifle 2 after three hunts, in time for the hunts it suits;
/// rifle 3 after seven; rifle 4 takes the whole campaign or the daily bonuses on top.
inline constexpr int kRiflePrices[4] = {0, 1500, 3500, 6000};

void buildMainPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildRiflePanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildLevelPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildSettingsPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildBonusPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildMorePanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildLoadingPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);

} // namespace game::menu
