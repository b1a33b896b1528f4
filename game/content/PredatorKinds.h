#pragma once
#include "engine/core/MathUtil.h"

#include <array>
#include <string_view>

namespace game::predators {

enum class Build { Cat, Canine, Bear };
enum class Pattern { Plain, Rosettes, Stripes };
/// Charger: Enemy with MoveAndShoot. Lurker: Enemy that stands and attacks when the player comes near.
/// Chaser: EnemyOrg, which chases but never harms.
enum class Kind { Charger, Lurker, Chaser };

/// How one predator looks and behaves. Sizes in metres, distances in metres, times in seconds.
struct Species {
    std::string_view templateName; // spawned as "<templateName>(Clone)"
    std::string_view label;
    Build build;
    Pattern pattern;
    bool mane;
    float bodyLength, bodyDepth, bodyWidth;
    float legLength; // hip height
    float headSize;
    eng::Vec4 coat, belly, marks; // marks: rosettes, stripes, the mane, the bear's muzzle, the wolf's saddle
    float walkSpeed, runSpeed;    // only pace the clips; the behaviour sets the real speeds
    int health;
    Kind kind;
    float chaseDistance, shootDistance, shootOnSightDist, bulletRange, shootTime, playerDamage;
};

// Chargers turn on the player from further than they are placed, so they come as soon as the rifle is up;
// the lurker only answers a player who walks up to it. A hit costs a quarter to two fifths of the bar.
// The leopard and the wolf fall to one bullet; the tiger and the lion take two body hits, the bear three.
inline const std::array<Species, 5> kAll = {{
    {"Leopard",
     "Leopard",
     Build::Cat,
     Pattern::Rosettes,
     false,
     1.35f,
     0.45f,
     0.34f,
     0.52f,
     0.27f,
     {0.86f, 0.64f, 0.30f, 1},
     {0.96f, 0.90f, 0.76f, 1},
     {0.10f, 0.08f, 0.05f, 1},
     1.6f,
     7.0f,
     100,
     Kind::Charger,
     75.f,
     2.2f,
     0.f,
     3.6f,
     1.1f,
     0.25f},
    {"Tiger",
     "Tiger",
     Build::Cat,
     Pattern::Stripes,
     false,
     1.9f,
     0.62f,
     0.48f,
     0.62f,
     0.36f,
     {0.90f, 0.48f, 0.12f, 1},
     {0.97f, 0.94f, 0.86f, 1},
     {0.08f, 0.06f, 0.05f, 1},
     1.5f,
     7.0f,
     200,
     Kind::Lurker,
     0.f,
     0.f,
     14.f,
     16.f,
     1.6f,
     0.3f},
    {"Lion",
     "Lion",
     Build::Cat,
     Pattern::Plain,
     true,
     1.95f,
     0.66f,
     0.5f,
     0.7f,
     0.38f,
     {0.80f, 0.63f, 0.37f, 1},
     {0.90f, 0.80f, 0.60f, 1},
     {0.42f, 0.26f, 0.12f, 1},
     1.5f,
     7.5f,
     200,
     Kind::Charger,
     80.f,
     2.6f,
     0.f,
     4.f,
     1.4f,
     0.3f},
    {"Bear",
     "Brown bear",
     Build::Bear,
     Pattern::Plain,
     false,
     1.75f,
     0.9f,
     0.78f,
     0.62f,
     0.42f,
     {0.36f, 0.23f, 0.14f, 1},
     {0.30f, 0.20f, 0.12f, 1},
     {0.62f, 0.48f, 0.32f, 1},
     1.2f,
     5.5f,
     250,
     Kind::Charger,
     65.f,
     2.8f,
     0.f,
     4.2f,
     1.8f,
     0.4f},
    {"Wolf",
     "Grey wolf",
     Build::Canine,
     Pattern::Plain,
     false,
     1.15f,
     0.42f,
     0.3f,
     0.58f,
     0.26f,
     {0.55f, 0.55f, 0.57f, 1},
     {0.86f, 0.85f, 0.81f, 1},
     {0.24f, 0.24f, 0.26f, 1},
     1.6f,
     7.5f,
     100,
     Kind::Chaser,
     40.f,
     3.5f,
     0.f,
     0.f,
     0.f,
     0.f},
}};

/// The predator whose template is `templateName`, or null.
inline const Species* find(std::string_view templateName) {
    for (const auto& s : kAll)
        if (s.templateName == templateName) return &s;
    return nullptr;
}

} // namespace game::predators
