#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace eng {
class AudioSource;
class Object;
class Text;
class Texture;
struct AudioClip;
} // namespace eng
class WeaponSelectionBarUI;
class playercontroller;

/// The first-person player's weapons: which one is out, the spare stock per grid column, the grenades, the
/// crosshair and the counters, and switching by digit keys, the wheel and the inventory panel. It speaks to
/// the weapons only by "doRetract", "doNormal" and "pickAmmo".
class weaponselector : public eng::Behaviour {
  public:
    static constexpr int kColumns = 10;
    static constexpr float kSelectDelay = 0.5f; // seconds from putting one weapon away to the next
    static constexpr float kHideDelay = 0.15f;
    static constexpr float kWheelSpacing = 0.1f; // seconds between wheel steps

    std::vector<eng::Ref<eng::Object>> Weapons;
    std::vector<int> WeaponsAmmo; // spare stock by column number; -1 keeps no count
    int grenade = 10;
    float lastGrenade = 0.f; // level time of the last throw
    float nextselect = 2.f;  // digit keys and the wheel wait for the clock to pass it
    int previousWeapon = 0;
    std::shared_ptr<eng::AudioClip> switchsound;
    eng::Ref<eng::AudioSource> myaudioSource;
    bool canswitch = true;
    bool hideweapons = false;
    bool oldhideweapons = false;
    eng::Ref<eng::Text> ammotext;
    eng::Ref<eng::Text> grenadetext;
    int currentammo = 10;
    eng::Ref<eng::Object> AIM;
    int oldAmmo = -1;
    int oldTotalAmmo = -1;
    bool inventoryOn = false;
    eng::Ref<WeaponSelectionBarUI> weaponSelectionBar;
    std::vector<std::shared_ptr<eng::Texture>> weaponsprites;
    int currentColumn = 0;
    int currentrow = 0;
    std::vector<std::vector<int>> weaponIndexMap;
    std::vector<int> weaponIndexColumn1, weaponIndexColumn2, weaponIndexColumn3, weaponIndexColumn4,
        weaponIndexColumn5, weaponIndexColumn6, weaponIndexColumn7, weaponIndexColumn8, weaponIndexColumn9,
        weaponIndexColumn0;
    eng::Ref<playercontroller> playercontrol;

    /// The weapon number of the selected cell; 0 (with log lines) for an invalid cell.
    int WeaponIndex() const;

    void showAIM(bool show);
    void InitCurrentWeaponAmmo(int amountAmmo);
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    /// Ammunition picked up for a weapon number; the weapon hears of it when that number is the current
    /// column.
    void PickAmmo(int weaponNumber, int amountAmmo);
    void playSwithSound();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    void openPanelInput();
    void closedPanelInput();
    int pressedColumn() const; // -1 when no digit key went down this frame
    bool columnUsable(int c) const;
    void columnPress(int c);
    void stepForward();
    void stepBackward();
    void highlight();
    void openPanel();
    void closePanel();
    void ensureAmmoSlots();
    eng::Object* weapon(int i) const;
    eng::Routine selectWeapon(int i);
    eng::Routine hidecurrentWeapon(int i);
    eng::Routine unhidecurrentWeapon(int i);
};
