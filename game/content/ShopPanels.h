#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng
class MenuManager;

namespace game::menu {

/// Object names of the shop's buttons (the bot presses them by name).
inline constexpr const char* kBuyScope = "BuyScope";
inline constexpr const char* kBuyMuzzle = "BuyMuzzle";
inline constexpr const char* kBuyBody = "BuyBody";
inline constexpr const char* kScopeCategory = "ScopeButton";
inline constexpr const char* kShopDone = "ShopDone";

/// The rifle panel's customisation shop (category buttons, the three buy buttons) and its coin store, built
/// over the rifle panel and wired to the menu and its customisation component.
void buildShopPanels(eng::Scene& s, eng::Object& weaponsPanel, MenuManager& m);

} // namespace game::menu
