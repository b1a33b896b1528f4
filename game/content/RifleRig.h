#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng
namespace game::hud {
struct Hud;
}

namespace game::rigs {

/// Registers each rifle's bullet, shell and muzzle-flash templates ("Bullet1", "Shell1", "MuzzleFlash1", …).
void registerTemplates();

/// Builds rig k (1..4), "Sniper<k>", inactive: the player body with its motor, look controller, rifle holder
/// and input reader; child 2 is the head, whose child 0 is the view camera and child 2 the rifle.
eng::Object& build(eng::Scene& s, int k, const hud::Hud& hud);

} // namespace game::rigs
