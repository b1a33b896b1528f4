/*
 * Hands out the icon's two images, each null when its reference is unset.
 */
#include "game/arsenal/WeaponIconController.h"

#include "engine/ui/UIImage.h"

eng::UIImage* WeaponIconController::GetIconBackground() const { return iconBackGround.get(); }
eng::UIImage* WeaponIconController::GetIconWeapon() const { return iconWeapon.get(); }
