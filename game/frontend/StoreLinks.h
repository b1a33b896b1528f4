#pragma once
#include <array>
#include <string_view>

// Every address the menu opens, in one table. An empty address logs and opens nothing.
namespace game::links {

inline constexpr std::string_view kRateUs = "https://longshot.example/store/longshot";
inline constexpr std::string_view kDeveloperPage = "https://longshot.example/store/developer";
/// The more-games panel's five buttons; the last two show the same game.
inline constexpr std::array<std::string_view, 5> kCrossPromotion = {
    "https://longshot.example/store/ridge-runner",      "https://longshot.example/store/tidewater-angler",
    "https://longshot.example/store/high-desert-rally", "https://longshot.example/store/timberline",
    "https://longshot.example/store/timberline",
};

} // namespace game::links
