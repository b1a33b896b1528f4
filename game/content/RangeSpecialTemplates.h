#pragma once

// The templates the range's special weapons and props create: the flying rocket, the grenade slug, the
// barrel's wreck and the ambience's one-shot sounds.
namespace game::range {

inline constexpr const char* kRocket = "RangeRocket";
inline constexpr const char* kSlug = "RangeSlug";
inline constexpr const char* kBarrelWreck = "RangeBarrelWreck";
inline constexpr const char* kWindGust = "RangeWindGust";
inline constexpr const char* kBirdCall = "RangeBirdCall";

void registerSpecialTemplates();

} // namespace game::range
