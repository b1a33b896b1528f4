#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Object;
class Texture;
} // namespace eng
class WeaponIconController;

/// The inventory panel: one icon per grid cell under the column parents, with the selected cell highlighted.
class WeaponSelectionBarUI : public eng::Behaviour {
  public:
    using IconList = std::vector<eng::Ref<WeaponIconController>>;

    std::string weaponIconPrefab; // template carrying a WeaponIconController
    std::shared_ptr<eng::Texture> weaponBackgroundSpriteDefault;
    std::shared_ptr<eng::Texture> weaponBackgroundSpriteSelected;
    eng::Vec4 weaponBackgroundColorDefault{1.f};
    eng::Vec4 weaponBackgroundColorSelected{1.f};
    eng::Vec4 weaponIconColorDefault{1.f};
    eng::Vec4 weaponIconColorSelected{1.f};
    std::vector<eng::Ref<eng::Object>>
        columnTransforms; // icon parents in key order; their count is the columns
    IconList weaponIconColumn1, weaponIconColumn2, weaponIconColumn3, weaponIconColumn4, weaponIconColumn5,
        weaponIconColumn6, weaponIconColumn7, weaponIconColumn8, weaponIconColumn9, weaponIconColumn0;
    std::array<IconList*, 10> weaponIconColumns{}; // the ten lists in key order 1..9, 0
    std::pair<int, int> currentSelectedIndex{-1, -1};

    void Initialize();
    /// Appends an icon with this picture to column c; out-of-range columns are ignored.
    void AddWeaponToColumn(int indexColumn, std::shared_ptr<eng::Texture> weaponSprite);
    /// Highlights icon (c, r) and gives the previous one the default look; out-of-range cells are ignored.
    void SelectIcon(int indexColumn, int indexRow);
    void ResetAll();
    void ResetColumn(int index);

  private:
    bool validColumn(int c) const { return c >= 0 && c < int(columnTransforms.size()) && c < 10; }
    void lookDefault(WeaponIconController& icon) const;
    void lookSelected(WeaponIconController& icon) const;
};
