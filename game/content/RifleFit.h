#pragma once
#include "game/content/RifleKinds.h"

#include <array>

namespace eng {
class Object;
class Scene;
} // namespace eng

namespace game::rifles {

/// The gameplay scene's fitter of bought attachments, wired to the four rifle rigs' models (rig k - 1 holds
/// rifle k's model "Rifle<k>").
void fitRifles(eng::Scene& s, const std::array<eng::Object*, kCount>& rigs);

} // namespace game::rifles
