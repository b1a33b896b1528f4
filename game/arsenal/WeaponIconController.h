#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class UIImage;
}

/// One icon of the weapon selection bar: a background and the weapon's picture.
class WeaponIconController : public eng::Behaviour {
  public:
    eng::Ref<eng::UIImage> iconBackGround;
    eng::Ref<eng::UIImage> iconWeapon;

    eng::UIImage* GetIconBackground() const;
    eng::UIImage* GetIconWeapon() const;
};
