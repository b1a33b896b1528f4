#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/render/ProceduralTextures.h"
#include "game/content/Gunshot.h"

#include <array>
#include <string_view>
#include <vector>

namespace eng {
class Object;
}
class GameManager;

namespace game::rifles {

/// How a rifle's model looks: stock and metal colours, barrel and scope lengths in metres.
struct Look {
    eng::Vec4 stock, metal;
    float barrel, scope;
};

/// Everything about one rifle: its name, handling, rig, model, report, scope and the level setup's slot for
/// its rig. Rifle k (1..4) is row k - 1.
struct Rifle {
    std::string_view name;      // shown in the menus
    std::vector<float> zoomFov; // field of view of each zoom step, degrees
    int spread;                 // thousandths of a unit of direction
    int clipSize;
    bool semiAuto;
    float fireRate;
    float cooldown;
    float kick;
    float shotPitch;                          // voice of the synthesised shot
    float recoil;                             // metres the model kicks back in its shot clip
    float muzzle;                             // metres from the chamber to the muzzle point
    Look look;                                // the model in the hands
    std::string_view shotSound;               // its report in the sound bank
    Gunshot shot;                             // how that report is synthesised
    eng::ProceduralTextures::Reticle reticle; // drawn in its scope
    eng::Ref<eng::Object> GameManager::*slot; // where the level setup finds its rig
};

/// One row per rifle.
inline constexpr size_t kCount = 4;
extern const std::array<Rifle, kCount> kAll;

} // namespace game::rifles
