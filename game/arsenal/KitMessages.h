#pragma once
#include "engine/core/Name.h"

// The weapon kit's messages by method name, declared once for the senders and for the receivers' tables.
namespace kit {

/// One float, the amount: answered by the first-person player, the crates, the grenades and the dummies.
inline const eng::Name kDamage{"Damage"};
/// No argument: a weapon is put away. Answered by every weapon behaviour.
inline const eng::Name kDoRetract{"doRetract"};
/// No argument: a weapon is brought out. Answered by every weapon behaviour.
inline const eng::Name kDoNormal{"doNormal"};
/// One int, the new spare stock of the weapon's column. Answered by every weapon behaviour.
inline const eng::Name kPickAmmo{"pickAmmo"};

} // namespace kit
