#pragma once

// The weapon range's templates: the impact of every surface tag, cases, the hand grenade and its
// explosion, the broken crate, the player's corpse and the inventory icon.
namespace game::range {

inline constexpr int kViewModelLayer = 8; // the guns in the hands, drawn by the weapon camera
inline constexpr int kDebrisLayer = 9;    // cases at rest: rays pass them
inline constexpr int kPlayerLayer = 29;

inline constexpr const char* kImpactBlood = "RangeImpactBlood";
inline constexpr const char* kImpactNormal = "RangeImpactNormal";
inline constexpr const char* kImpactConcrete = "RangeImpactConcrete";
inline constexpr const char* kImpactDirt = "RangeImpactDirt";
inline constexpr const char* kImpactWood = "RangeImpactWood";
inline constexpr const char* kImpactWater = "RangeImpactWater";
inline constexpr const char* kImpactMetal = "RangeImpactMetal";
inline constexpr const char* kImpactGlass = "RangeImpactGlass";
inline constexpr const char* kImpactMelee = "RangeImpactMelee";
inline constexpr const char* kImpactNodecal = "RangeImpactNodecal";
inline constexpr const char* kCase = "RangeCase";
inline constexpr const char* kShotgunCase = "RangeShotgunCase";
inline constexpr const char* kHandGrenade = "RangeHandGrenade";
inline constexpr const char* kExplosion = "RangeExplosion";
inline constexpr const char* kBrokenCrate = "RangeBrokenCrate";
inline constexpr const char* kCorpse = "RangeCorpse";
inline constexpr const char* kIcon = "RangeIcon";

void registerTemplates();

} // namespace game::range
