#pragma once

namespace eng {
class Object;
class Scene;
class UIImage;
}
namespace game::hud {
struct Hud;
}
class SelfDamage;

// How a predator's attack reaches the player on a rifle rig.
namespace game::harm {

/// Builds the health bar on the in-play overlay (shown with it when play begins) and returns its fill, whose
/// fill amount is the player's health. One bar serves every rig: only the chosen rig is ever active.
eng::UIImage& healthBar(eng::Scene& s, const hud::Hud& hud);

/// Gives rifle rig `rig` its harm: SelfDamage on the root wired to `healthFill`, with the hit sound on a
/// source of its own, a red flash texture, the blood overlay (BloodScreen, "_fade") on the view camera and
/// the death roll (PlayerDeath on the head, off until the player goes down). The aim kick uses the rig's
/// FPSController.
SelfDamage& equip(eng::Object& rig, eng::UIImage& healthFill);

} // namespace game::harm
