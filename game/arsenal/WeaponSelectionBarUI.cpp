/*
 * Fills the weapon bar with icons and moves the highlight between them. Initialize must run first:
 * it points the ten column slots at their lists, and the methods that add, select or reset skip a
 * slot that is still null. AddWeaponToColumn spawns an icon and appends it to its list, so a row
 * number is the order of arrival, and SelectIcon finds icons by that number. The reset methods
 * destroy the icons and empty the lists.
 */
#include "game/arsenal/WeaponSelectionBarUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/arsenal/WeaponIconController.h"

void WeaponSelectionBarUI::Initialize() {
    // Index 0 is the column of key 1, and index 9 is the column of key 0.
    weaponIconColumns = {&weaponIconColumn1, &weaponIconColumn2, &weaponIconColumn3, &weaponIconColumn4,
                         &weaponIconColumn5, &weaponIconColumn6, &weaponIconColumn7, &weaponIconColumn8,
                         &weaponIconColumn9, &weaponIconColumn0};
}

void WeaponSelectionBarUI::AddWeaponToColumn(int c, std::shared_ptr<eng::Texture> sprite) {
    if (!validColumn(c) || !weaponIconColumns[size_t(c)]) return;
    eng::Object* parent = columnTransforms[size_t(c)].get();
    if (!parent) return;
    eng::Object* icon = eng::Templates::spawn(weaponIconPrefab, parent->transform().position(),
                                              parent->transform().rotation(), parent);
    if (!icon) return;
    auto* controller = icon->getComponent<WeaponIconController>();
    if (!controller) {
        // Without a controller the icon could not enter the list, and ResetColumn would never find
        // it to destroy it.
        scene().destroy(*icon);
        return;
    }
    if (eng::UIImage* w = controller->GetIconWeapon()) w->texture = std::move(sprite);
    // A column lists its icons top to bottom.
    if (auto* rect = icon->getComponent<eng::RectTransform>())
        rect->setAnchoredPosition(
            eng::Vec2(0.f, -float(weaponIconColumns[size_t(c)]->size()) * (rect->sizeDelta.y + 4.f)));
    lookDefault(*controller);
    // Appended after the position is set, so size() counted only the earlier icons: a third icon,
    // 60 high, sits at -2 × (60 + 4) = -128.
    weaponIconColumns[size_t(c)]->emplace_back(controller);
}

void WeaponSelectionBarUI::SelectIcon(int c, int r) {
    if (!validColumn(c) || !weaponIconColumns[size_t(c)]) return;
    IconList& list = *weaponIconColumns[size_t(c)];
    if (r < 0 || r >= int(list.size())) return;
    if (currentSelectedIndex == std::make_pair(c, r)) return;
    auto [pc, pr] = currentSelectedIndex;
    // The old cell is checked too, because the pair starts at (-1, -1) and a reset may have
    // emptied its column.
    if (validColumn(pc) && weaponIconColumns[size_t(pc)] && pr >= 0 &&
        pr < int(weaponIconColumns[size_t(pc)]->size()))
        if (WeaponIconController* old = (*weaponIconColumns[size_t(pc)])[size_t(pr)].get()) lookDefault(*old);
    if (WeaponIconController* icon = list[size_t(r)].get()) lookSelected(*icon);
    currentSelectedIndex = {c, r};
}

void WeaponSelectionBarUI::ResetColumn(int i) {
    if (!validColumn(i) || !weaponIconColumns[size_t(i)]) return;
    for (auto& icon : *weaponIconColumns[size_t(i)])
        if (WeaponIconController* c = icon.get()) scene().destroy(c->object());
    weaponIconColumns[size_t(i)]->clear();
}

void WeaponSelectionBarUI::ResetAll() {
    for (int i = 0; i < 10; ++i)
        ResetColumn(i);
}

void WeaponSelectionBarUI::lookDefault(WeaponIconController& icon) const {
    if (eng::UIImage* bg = icon.GetIconBackground()) {
        bg->texture = weaponBackgroundSpriteDefault;
        bg->color = weaponBackgroundColorDefault;
    }
    if (eng::UIImage* w = icon.GetIconWeapon()) w->color = weaponIconColorDefault;
}

void WeaponSelectionBarUI::lookSelected(WeaponIconController& icon) const {
    if (eng::UIImage* bg = icon.GetIconBackground()) {
        bg->texture = weaponBackgroundSpriteSelected;
        bg->color = weaponBackgroundColorSelected;
    }
    if (eng::UIImage* w = icon.GetIconWeapon()) w->color = weaponIconColorSelected;
}
