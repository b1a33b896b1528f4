#pragma once

namespace eng {
class Object;
class Scene;
}
namespace game::species {
struct Species;
}

namespace game::animals {

/// Layers the animals use: the body capsule is skipped by bullets' hit tests, the startle zone by the
/// rifle's crosshair probe.
inline constexpr int kBodyLayer = 11;
inline constexpr int kStartleLayer = 26;

/// Builds the jointed low-poly model of a species under `root` as child "Model": joints Body, Head, Tail and
/// LegFL/LegFR/LegBL/LegBR, each with its zone collider ("body", "head", "FrontLeg", "BackLeg"), and an
/// Animation holding "aimPose" (walk), "Run", "Idle" and "Death". Returns the model object.
eng::Object& buildModel(eng::Scene& s, eng::Object& root, const species::Species& sp, bool withColliders = true);

} // namespace game::animals
