#pragma once
#include "engine/audio/FormantVoice.h"
#include "engine/core/MathUtil.h"

#include <array>
#include <memory>
#include <string_view>

namespace eng {
class Texture;
}
class PointsManager;

namespace game::species {

enum class Feature {
    None,
    Antlers,
    Horns,
    CurvedHorns,
    BossHorns,
    Trunk,
    LongEars,
    Snout,
    NoseHorns,
    Beard,
    Lizard,
    Bird
};

/// Where a species' scoring pictures live on the points pop-up's component; all null for a species that
/// scores without pictures.
struct PointsPictures {
    std::shared_ptr<eng::Texture> PointsManager::*head = nullptr;
    std::shared_ptr<eng::Texture> PointsManager::*body = nullptr;
    std::shared_ptr<eng::Texture> PointsManager::*leg = nullptr;
};

/// Everything about one species: its names, how it looks and moves, its voice and its scoring pictures.
/// Sizes in metres, speeds in metres per second.
struct Species {
    std::string_view templateName; // spawned as "<templateName>(Clone)"
    std::string_view label;        // shown to the player
    std::string_view call;         // its voice in the sound bank: "call_<call>"
    float bodyLength, bodyDepth, bodyWidth;
    float legLength; // hip height
    float headSize;
    float neckRise;                // how high the head sits above the shoulders
    eng::Vec4 coat, belly, accent; // accent: antlers, horns, stripes, beak
    Feature feature;
    bool striped, patched;
    float walkSpeed, runSpeed;
    int health;
    eng::FormantVoice voice; // synthesised as "call_<call>"
    PointsPictures points;
};

/// One row per species.
extern const std::array<Species, 13> kAll;

/// The species whose template is `templateName`, or null.
inline const Species* find(std::string_view templateName) {
    for (const auto& s : kAll)
        if (s.templateName == templateName) return &s;
    return nullptr;
}

} // namespace game::species
