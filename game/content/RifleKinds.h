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

/// The outline of a rifle's stock.
enum class Stock {
    Sporter,    // slim hunting stock with a straight wrist
    PistolGrip, // short synthetic stock with a vertical grip
    Thumbhole,  // long stock with a hole for the thumb and a raised comb
    Chassis,    // skeleton metal chassis with a cheek riser and a butt pad
};

/// How a rifle's model looks: factory stock finish, metal colour, stock outline, and the sizes (metres) of
/// barrel, scope tube, objective lens and box magazine.
struct Look {
    eng::Vec4 stock, metal;
    Stock shape;
    float barrel;       // from the receiver's front to the muzzle
    float barrelRadius; // heavier rifles carry thicker barrels
    float scope;        // length of the factory scope's tube
    float objective;    // radius of the factory scope's objective bell
    float magazine;     // depth of the box magazine under the receiver; 0: internal, none shows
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
