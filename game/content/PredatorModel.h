#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng

namespace game::predators {

struct Species;

/// Where the attack point sits on a predator's root: just in front of its jaws.
struct AttackPoint {
    float height, reach;
};
AttackPoint attackPoint(const Species& sp);

/// Builds the jointed low-poly model of a predator under `root` as child "Model", with the joints the
/// quadruped clips read (Body, Head, Tail, LegFL/LegFR/LegBL/LegBR), each with its zone collider ("body",
/// "head", "FrontLeg", "BackLeg") unless `withColliders` is false, and an Animation holding "Walk", "Run",
/// "Idle", "aimPose" (a stalking crouch), "Attack" (a lunge that ends back in the crouch) and "Death".
eng::Object& buildModel(eng::Scene& s, eng::Object& root, const Species& sp, bool withColliders = true);

} // namespace game::predators
