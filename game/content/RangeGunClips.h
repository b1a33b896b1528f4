#pragma once
#include "game/content/WeaponTuning.h"

namespace eng {
class Animation;
class Object;
} // namespace eng

// The range's gun clips, keyed in code on the joints of the gun models: each gun's bring-out, put-away,
// shot, reloads, fidget, melee strike and throw, plus what its action works (bolt, pump, cylinder, belt).
namespace game::gunclips {

inline constexpr const char* kReady = "ready";
inline constexpr const char* kHide = "hide";
inline constexpr const char* kFire = "fire";
inline constexpr const char* kFireRight = "fire1";
inline constexpr const char* kFireLeft = "fire2";
inline constexpr const char* kFireLoop = "fireloop";
inline constexpr const char* kReload = "reload";
inline constexpr const char* kReloadShort = "reloadB";
inline constexpr const char* kFidget = "fidget";
inline constexpr const char* kMelee = "melee";
inline constexpr const char* kThrow = "throw";
inline constexpr const char* kCycle = "cycle"; // bolt or pump
inline constexpr const char* kToReload = "toreload";
inline constexpr const char* kReloadOnce = "reloadonce";
inline constexpr const char* kReloadLast = "reloadlast";
inline constexpr const char* kReloadLastPump = "reloadlastpump";
inline constexpr const char* kChain = "chain";
inline constexpr const char* kFireEnd = "fireend";
inline constexpr const char* kStrikes[] = {"strike1", "strike2", "strike3"}; // the knife's alternatives
/// Revolver chambers: "reloadB1" .. "reloadB6".
const char* chamber(int k);

/// Adds every clip of the gun to the weapon's animation player.
void addClips(eng::Animation& anim, const eng::Object& weapon, const weapons::Gun& gun);

} // namespace game::gunclips
