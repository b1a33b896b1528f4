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
inline constexpr int kRewardedPlacement = 3;

void buildMainPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildRiflePanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildLevelPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildSettingsPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildBonusPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildMorePanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);
void buildLoadingPanel(eng::Scene& s, eng::Object& canvas, MenuManager& m);

} // namespace game::menu
