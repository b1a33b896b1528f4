#pragma once
#include "engine/core/MathUtil.h"

#include <memory>

namespace eng {
class BoxCollider;
class Mesh;
class Object;
class Scene;
} // namespace eng
namespace game::species {
struct Species;
}

namespace game::animals {

/// Layers the animals use: the body capsule is skipped by bullets' hit tests, the startle zone by the
/// rifle's crosshair probe.
inline constexpr int kBodyLayer = 11;
inline constexpr int kStartleLayer = 26;

/// Builds the jointed low-poly model of a species under `root` as child "Model": joints Body, Head, Tail and
/// LegFL/LegFR/LegBL/LegBR, each with its zone collider ("body" with "Heart" and "Lungs" inside it, "head",
/// "FrontLeg", "BackLeg"), and an Animation holding "aimPose" (walk), "Run", "Idle" and "Death". Returns the
/// model object.
eng::Object& buildModel(eng::Scene& s, eng::Object& root, const species::Species& sp,
                        bool withColliders = true);

/// One joint of a model: a child at a local position drawn with the shared fur material.
eng::Object& modelPart(eng::Scene& s, eng::Object& parent, const char* name, std::shared_ptr<eng::Mesh> mesh,
                       eng::Vec3 at);
/// A hit zone on a joint: a box collider on its own child "Zone_<tag>", tagged with the zone, moving with it.
eng::BoxCollider& zoneCollider(eng::Object& joint, const char* tag, eng::Vec3 centre, eng::Vec3 size);
/// The "Heart" and "Lungs" zones inside a trunk of width `W`, depth `D` and length `L` (front towards +Z):
/// disabled colliders, kept out of the physics world and tested by the line of a bullet through the trunk.
void organColliders(eng::Object& body, float W, float D, float L);

} // namespace game::animals
