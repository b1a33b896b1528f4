#pragma once
#include "engine/core/MathUtil.h"

#include <memory>
#include <vector>

namespace eng {
class Object;
class Scene;
class HeightField;
class Mesh;
class MeshRenderer;
} // namespace eng

// The hunting grounds: terrain, sky, sun and fog, and the environment pieces the levels switch on.
namespace game::world {

/// The ground of the gameplay scene (the same hills in every run).
const eng::HeightField& ground();
/// Ground height at a point, metres.
float groundHeight(float x, float z);
inline eng::Vec3 onGround(float x, float z, float lift = 0.f) { return {x, groundHeight(x, z) + lift, z}; }

/// The settlements' ranch centres (x, z) and the jungle belt's corner and extent, metres.
inline constexpr eng::Vec2 kRanchCentres[3] = {{-60, 10}, {55, -30}, {-10, 95}};
inline constexpr eng::Vec2 kJungleCorner{40.f, 60.f}, kJungleSize{150.f, 140.f};

/// A tree, rock or bush of the woods every level has.
struct WoodsPiece {
    enum class Kind { Pine, Tree, Rock, Bush };
    Kind kind;
    eng::Vec2 at; // x, z on the ground
    float yaw, scale;
    int variant;
};
/// Where the woods stand: the same in every run (the level pictures draw them too).
const std::vector<WoodsPiece>& woodsLayout();

/// Metres (at the standard view, scaled by the graphics setting) beyond which the ground's chunks draw at
/// half detail.
inline constexpr float kGroundCoarseFrom = 120.f;
/// Draws the ground on `r`: its chunks, and their half-detail version farther out.
void drawGround(eng::MeshRenderer& r, std::shared_ptr<eng::Mesh> fine, std::shared_ptr<eng::Mesh> coarse);

/// Terrain with its collider, tagged "Untagged" so footsteps and bullets treat it as plain ground.
eng::Object& buildTerrain(eng::Scene& s);
/// Sun, sky, fog and ambient light.
void buildSky(eng::Scene& s);
/// The parent of the environment pieces: child 0 (every level: woods and rocks) and child 1 (levels 2, 5, 6,
/// 9 and 10: fences, cabins, towers and the jungle), both inactive until the level setup switches them on.
/// Obstacles carry the tag "Enivorment".
eng::Object& buildEnvironments(eng::Scene& s);

} // namespace game::world
