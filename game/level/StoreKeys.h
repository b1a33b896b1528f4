#pragma once
#include <climits>
#include <span>
#include <string>
#include <string_view>

// Every key of the progress store, and the numbering rules the level flow, the menu and the shop share.
namespace game::keys {

// Integer keys
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view DeerLevelCompleted = "DeerLevelCompleted"; // highest unlocked level, 1..12
inline constexpr std::string_view StartDeerlevel = "StartDeerlevel";         // level to start, 1..12
inline constexpr std::string_view Sniper = "Sniper";                         // chosen rifle, 1..4
inline constexpr std::string_view TotalScore = "TotalScore";
inline constexpr std::string_view TutorialLevel = "TutorialLevel";
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view Scope = "Scope";
inline constexpr std::string_view Muzzle = "Muzzle";
inline constexpr std::string_view BodyColor = "bodycolor";
inline constexpr std::string_view BonusDate = "BonusDate"; // calendar day of the last daily bonus, yyyymmdd

// Controls settings (integers)
inline constexpr std::string_view LookSensitivity = "LookSensitivity"; // 1/1000 degree per mouse count
inline constexpr std::string_view LookSensitivityZoomed =
    "LookSensitivityZoomed";                                           // percent of the unzoomed share
inline constexpr std::string_view InvertY = "InvertY";                 // 0 / 1
inline constexpr std::string_view PadLookSpeed = "PadLookSpeed";       // degrees per second, full stick
inline constexpr std::string_view PadDeadZone = "PadDeadZone";         // percent of stick travel
inline constexpr std::string_view TouchLeftHanded = "TouchLeftHanded"; // 0 / 1: look pad on the left
inline constexpr std::string_view SubtitlesOn = "Subtitles";           // 0 / 1; absent: on for level 1
// Controls settings (text): "Bind" + an input name holds that button's keys ("BindFire1" = "MouseLeft").
inline constexpr std::string_view BindPrefix = "Bind";

// Text keys
inline constexpr std::string_view Music = "Music";               // "On" / "Off"
inline constexpr std::string_view QualityLevel = "qualitylevel"; // "low" / "mid" / "high"
inline constexpr std::string_view Unlocked = "Unlocked";         // value of an owned rifle's key
inline constexpr std::string_view KillCam = "KillCam"; // "last kill" (default) / "every hit" / "off"

inline constexpr int kLevelCount = 12;
inline constexpr int kRifleCount = 4;
inline constexpr int kLevelCompleteReward = 500;

/// One key of the progress store with its type and, for integers, the range a stored value is clamped to.
struct KeyEntry {
    std::string_view key;
    bool integer;
    int minValue = INT_MIN, maxValue = INT_MAX;
};
/// Every key the game stores. "StartDeerlevel" and "Sniper" keep their full range: a value outside 1..12 or
/// 1..4 has its own meaning to the level setup (no level, the preset rifle).
std::span<const KeyEntry> catalogue();
/// Gives the store the catalogue's types and ranges (once per process, before or after it opens).
void declareKeys();

/// The attachment key of rifle k (1..4): the base word, then nothing for rifle 1 and k-1 for the others
/// ("Scope", "Scope1", "Scope2", "Scope3"). Rifles outside 1..4 fall back to rifle 1's key.
std::string attachmentKey(std::string_view base, int rifle);
/// The ownership key of rifle k: its decimal text ("2", "3", "4"). Rifle 1 has none (always owned).
std::string ownershipKey(int rifle);
bool isOwned(int rifle);

/// Read, add, write back, as one transaction on the stored balance. Kept within 0..INT_MAX; returns the
/// balance.
int addCoins(int amount);
/// Adds hit points to "TotalScore" the same way (kept within 0..INT_MAX); returns the total.
int addTotalScore(int points);
/// Subtracts the price when the stored balance covers it; otherwise writes nothing and returns false.
bool spendCoins(int price);

/// Buys rifle k (2..4) for `price` in one transaction: the coins go and its ownership key is written, or
/// nothing changes. An owned rifle is not charged again.
enum class RifleSale { Bought, TooPoor, AlreadyOwned, NotForSale };
RifleSale buyRifle(int rifle, int price);

/// The daily bonus: pays `amount` when "BonusDate" is not `today` (yyyymmdd) and records the day, in one
/// transaction. Returns false when today's bonus was already claimed (or `today` is not a date).
bool claimDailyBonus(int today, int amount);
/// Today's local calendar day as yyyymmdd.
int calendarDay();

/// After finishing a level: "DeerLevelCompleted" (default 1) is raised to "StartDeerlevel" + 1 when it is not
/// above "StartDeerlevel" and not above 11. Returns the value now stored.
int recordLevelFinished();
/// A won level: the reward and the next level's unlock in one transaction, so neither lands without the
/// other.
void rewardLevelComplete();

} // namespace game::keys
