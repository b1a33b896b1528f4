#pragma once
#include "engine/core/MethodName.h"

// The weapon kit's messages by method name, declared once for the senders and for the receivers' tables.
namespace kit {

/// One float, the amount: answered by the first-person player, the crates, the grenades and the dummies.
inline const eng::MethodName kDamage{"Damage"};
/// No argument: a weapon is put away. Answered by every weapon behaviour.
inline const eng::MethodName kDoRetract{"doRetract"};
/// No argument: a weapon is brought out. Answered by every weapon behaviour.
inline const eng::MethodName kDoNormal{"doNormal"};
/// One int, the new spare stock of the weapon's column. Answered by every weapon behaviour.
inline const eng::MethodName kPickAmmo{"pickAmmo"};

} // namespace kit
