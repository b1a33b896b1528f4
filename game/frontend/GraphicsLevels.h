#pragma once
#include <string_view>

// The menu's graphics setting ("qualitylevel": "low", "mid" or "high") and what each level draws.
namespace game::graphics {

struct Level {
    std::string_view name;
    int msaaSamples;        // anti-aliasing of the 3D view
    float drawDistance;     // metres the cameras see
    float particleDensity;  // share of particles emitted
    float grassShare;       // grass tufts placed, as a share of the standard number
    float bushShare;        // share of the bushes placed
    float fogStart, fogEnd; // metres; the fog closes before the draw distance cuts the view
    float detailScale;      // how far grass, bushes and rocks show and trees keep their full detail
    float renderScale; // share of the screen's resolution the 3D view is drawn at (the 2D layer stays sharp)
    bool lensDistortion; // the scope's barrel distortion (a copy and a pass over the lens each scoped frame)
};

// "mid" is the game's standard look (an empty store counts as "mid"), drawn without multisampling, which
// costs a software renderer about 40 % of its frame; "low" trades view, dressing and the scope's lens
// distortion for speed; "high" adds
// grass, clears the haze further out and smooths edges with 4x multisampling. Every level draws the 3D view
// at full resolution: drawn straight into the window it is as fast as a smaller view stretched into it
// (which needs a target of its own, a copy and a wait for it), and sharper.
inline constexpr Level kLow{"low", 0, 300.f, 0.4f, 0.25f, 0.5f, 50.f, 280.f, 0.5f, 1.f, false};
inline constexpr Level kMid{"mid", 0, 1000.f, 1.f, 1.f, 1.f, 90.f, 520.f, 1.f, 1.f, true};
inline constexpr Level kHigh{"high", 4, 1000.f, 1.f, 1.6f, 1.f, 120.f, 700.f, 1.6f, 1.f, true};

/// The level a stored value names; any other value counts as "mid".
const Level& fromStored(std::string_view stored);
/// The level the store holds now.
const Level& current();
/// Hands the level's rendering share to the engine (anti-aliasing, draw distance, particles). Scene content
/// reads the densities when it is built.
void apply(const Level& level);

} // namespace game::graphics
