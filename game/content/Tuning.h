#pragma once
#include "engine/core/MathUtil.h"

#include <array>
#include <string_view>
#include <vector>

// The gameplay scene's tuning values in one place, so a level can be tuned without reading the scene's
// wiring. Each rifle's handling is in its row of RifleKinds.h.
namespace game::tuning {

struct LevelTuning {
    float countdownSeconds; // copied into the countdown when the level starts
    eng::Vec2 spawnXZ;      // where the rifle stands (height follows the ground)
    float spawnYaw;         // degrees; the rifle faces the waypoint area
    eng::Vec2 herdCentreXZ; // middle of the level's waypoint area
    float herdRadius;       // waypoints are spread within this radius
    int waypointCount;
};

// Countdowns grow with the herd: a steady player finishes with time to spare, an idle one runs out.
// Each herd area lies 41 to 91 m from its spawn point, inside the rifles' 100 m crosshair probe, on ground
// the spawn point overlooks; the props keep out of the view from the spawn point over the area (World.cpp).
inline const std::array<LevelTuning, 12> kLevels = {{
    {150.f, {0, -60}, 0.f, {0, 6}, 25.f, 8},
    {180.f, {-80, -40}, 45.f, {-33, 7}, 25.f, 9},
    {210.f, {60, -80}, 112.f, {121, -105}, 25.f, 10},
    {240.f, {-120, 60}, -45.f, {-167, 107}, 25.f, 10},
    {270.f, {90, 40}, -80.f, {25, 51}, 25.f, 12},
    {300.f, {-20, -120}, 12.f, {-6, -55}, 25.f, 12},
    {330.f, {130, -20}, -66.f, {70, 7}, 25.f, 12},
    {360.f, {-150, -90}, 180.f, {-150, -156}, 25.f, 14},
    {360.f, {40, 130}, -167.f, {26, 66}, 25.f, 14},
    {390.f, {-60, 140}, 168.f, {-46, 75}, 25.f, 14},
    {420.f, {150, 110}, -112.f, {89, 85}, 25.f, 16},
    {480.f, {0, 0}, 180.f, {0, -66}, 25.f, 16},
}};

struct Herd {
    std::string_view species; // template name
    int count;
};

// Who lives in each level. Levels 1 to 6 follow their objectives; 7 to 12 grow into mixed herds.
inline const std::array<std::vector<Herd>, 12> kHerds = {{
    {{"Dear", 1}},
    {{"Dear", 1}, {"Deer_Female_prefab", 1}},
    {{"Dear", 2}, {"Deer_Female_prefab", 1}},
    {{"Dear", 2}, {"Deer_Female_prefab", 2}},
    {{"Cape_buffalo", 5}},
    {{"Rhinoceros", 6}},
    {{"Zebra", 2}, {"goat_prefab", 2}, {"Ibex_prefab", 1}, {"Wild_rabbit_prefab", 1}, {"Dear", 1}},
    {{"Cattle_prefab", 2}, {"Iron_age_pig_prefab", 2}, {"Deer_Female_prefab", 2}, {"Swan_goose_prefab", 2}},
    {{"Comodo_dragon", 2},
     {"African_elephant", 2},
     {"Iron_age_pig_prefab", 2},
     {"Wild_rabbit_prefab", 1},
     {"Swan_goose_prefab", 2}},
    {{"Zebra", 3}, {"Cape_buffalo", 2}, {"Rhinoceros", 1}, {"Ibex_prefab", 2}, {"goat_prefab", 2}},
    {{"African_elephant", 2},
     {"Zebra", 2},
     {"Dear", 2},
     {"Deer_Female_prefab", 2},
     {"Cattle_prefab", 2},
     {"Wild_rabbit_prefab", 1}},
    {{"Dear", 2},
     {"Deer_Female_prefab", 2},
     {"Zebra", 2},
     {"Rhinoceros", 2},
     {"Cape_buffalo", 2},
     {"Iron_age_pig_prefab", 2},
     {"Comodo_dragon", 1},
     {"Swan_goose_prefab", 1}},
}};

// Points per zone, and the wind that drifts every bullet (metres per second squared).
inline constexpr int kHeadPoints = 100, kBodyPoints = 50, kLegPoints = 25;
inline const eng::Vec3 kWind{0.15f, 0.f, 0.05f};

inline constexpr float kTerrainSize = 420.f;
inline constexpr float kTerrainHeight = 14.f;
inline constexpr float kCameraFov = 60.f;

} // namespace game::tuning
