#pragma once
#include "engine/core/MathUtil.h"

#include <array>
#include <string_view>

namespace game::species {

enum class Feature { None, Antlers, Horns, CurvedHorns, BossHorns, Trunk, LongEars, Snout, NoseHorns, Beard, Lizard, Bird };

/// How one species looks and moves. Sizes in metres, speeds in metres per second.
struct Species {
    std::string_view templateName; // spawned as "<templateName>(Clone)"
    std::string_view label;        // shown to the player
    std::string_view call;         // its voice in the sound bank: "call_<call>"
    float bodyLength, bodyDepth, bodyWidth;
    float legLength;               // hip height
    float headSize;
    float neckRise;                // how high the head sits above the shoulders
    eng::Vec4 coat, belly, accent; // accent: antlers, horns, stripes, beak
    Feature feature;
    bool striped, patched;
    float walkSpeed, runSpeed;
    int health;
};

inline const std::array<Species, 13> kAll = {{
    {"Dear", "Stag", "deer", 1.6f, 0.55f, 0.42f, 0.85f, 0.3f, 0.55f, {0.52f, 0.33f, 0.18f, 1}, {0.80f, 0.68f, 0.52f, 1}, {0.86f, 0.80f, 0.66f, 1}, Feature::Antlers, false, false, 2.0f, 7.5f, 100},
    {"Deer_Female_prefab", "Doe", "deer_female", 1.4f, 0.48f, 0.38f, 0.78f, 0.27f, 0.5f, {0.66f, 0.45f, 0.26f, 1}, {0.88f, 0.76f, 0.60f, 1}, {0.3f, 0.2f, 0.1f, 1}, Feature::LongEars, false, false, 2.0f, 7.5f, 100},
    {"Ibex_prefab", "Ibex", "ibex", 1.2f, 0.5f, 0.38f, 0.6f, 0.27f, 0.45f, {0.55f, 0.50f, 0.42f, 1}, {0.80f, 0.76f, 0.68f, 1}, {0.35f, 0.30f, 0.25f, 1}, Feature::CurvedHorns, false, false, 1.8f, 6.5f, 100},
    {"African_elephant", "Elephant", "elephant", 3.4f, 1.9f, 1.6f, 1.7f, 1.0f, 0.4f, {0.50f, 0.49f, 0.48f, 1}, {0.45f, 0.44f, 0.43f, 1}, {0.93f, 0.90f, 0.82f, 1}, Feature::Trunk, false, false, 1.6f, 5.0f, 100},
    {"Zebra", "Zebra", "zebra", 1.8f, 0.7f, 0.5f, 0.85f, 0.34f, 0.5f, {0.95f, 0.95f, 0.93f, 1}, {0.95f, 0.95f, 0.93f, 1}, {0.06f, 0.06f, 0.07f, 1}, Feature::None, true, false, 2.0f, 8.0f, 100},
    {"Wild_rabbit_prefab", "Rabbit", "rabbit", 0.42f, 0.22f, 0.2f, 0.12f, 0.14f, 0.12f, {0.55f, 0.47f, 0.38f, 1}, {0.85f, 0.82f, 0.76f, 1}, {0.6f, 0.5f, 0.45f, 1}, Feature::LongEars, false, false, 1.5f, 6.0f, 100},
    {"goat_prefab", "Goat", "goat", 1.0f, 0.45f, 0.34f, 0.5f, 0.24f, 0.42f, {0.88f, 0.85f, 0.78f, 1}, {0.80f, 0.76f, 0.70f, 1}, {0.40f, 0.35f, 0.30f, 1}, Feature::Beard, false, false, 1.6f, 5.5f, 100},
    {"Iron_age_pig_prefab", "Boar", "pig", 1.2f, 0.55f, 0.42f, 0.4f, 0.3f, 0.05f, {0.30f, 0.22f, 0.17f, 1}, {0.38f, 0.29f, 0.22f, 1}, {0.85f, 0.80f, 0.72f, 1}, Feature::Snout, false, false, 1.6f, 6.0f, 100},
    {"Rhinoceros", "Rhinoceros", "rhino", 3.0f, 1.3f, 1.2f, 0.8f, 0.65f, 0.05f, {0.45f, 0.43f, 0.42f, 1}, {0.50f, 0.48f, 0.46f, 1}, {0.75f, 0.72f, 0.65f, 1}, Feature::NoseHorns, false, false, 1.5f, 6.0f, 100},
    {"Cattle_prefab", "Cattle", "cattle", 2.0f, 0.85f, 0.7f, 0.8f, 0.38f, 0.2f, {0.95f, 0.94f, 0.92f, 1}, {0.95f, 0.94f, 0.92f, 1}, {0.10f, 0.09f, 0.09f, 1}, Feature::Horns, false, true, 1.4f, 5.0f, 100},
    {"Comodo_dragon", "Komodo dragon", "komodo", 1.8f, 0.3f, 0.4f, 0.22f, 0.22f, 0.0f, {0.36f, 0.38f, 0.26f, 1}, {0.50f, 0.50f, 0.36f, 1}, {0.80f, 0.55f, 0.30f, 1}, Feature::Lizard, false, false, 1.2f, 4.5f, 100},
    {"Cape_buffalo", "Cape buffalo", "buffalo", 2.4f, 1.0f, 0.85f, 0.85f, 0.45f, 0.1f, {0.14f, 0.12f, 0.11f, 1}, {0.20f, 0.18f, 0.16f, 1}, {0.40f, 0.36f, 0.30f, 1}, Feature::BossHorns, false, false, 1.5f, 6.5f, 100},
    {"Swan_goose_prefab", "Swan goose", "goose", 0.55f, 0.35f, 0.3f, 0.3f, 0.12f, 0.45f, {0.78f, 0.72f, 0.64f, 1}, {0.92f, 0.88f, 0.82f, 1}, {0.15f, 0.12f, 0.1f, 1}, Feature::Bird, false, false, 1.0f, 4.0f, 100},
}};

/// The species whose template is `templateName`, or null.
inline const Species* find(std::string_view templateName) {
    for (const auto& s : kAll)
        if (s.templateName == templateName) return &s;
    return nullptr;
}

} // namespace game::species
