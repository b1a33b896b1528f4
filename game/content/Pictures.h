#pragma once
#include <memory>

namespace eng {
class Texture;
}
namespace game::species {
struct Species;
}
namespace game::predators {
struct Species;
}

namespace game::pictures {

enum class Zone { Head, Body, Leg };

/// The scoring pop-up's picture of one body part of a species, drawn from its colours and features.
std::shared_ptr<eng::Texture> zonePicture(const species::Species& sp, Zone zone);
/// The same for a predator: its coat, belly and marks, its rosettes or stripes, a mane, and the ears and
/// muzzle of its build.
std::shared_ptr<eng::Texture> zonePicture(const predators::Species& pr, Zone zone);

} // namespace game::pictures
