#pragma once
#include <string_view>

// The menu's graphics setting ("qualitylevel": "low", "mid" or "high") and what each level draws.
namespace game::graphics {

struct Level {
    std::string_view name;
    bool edgeSmoothing;     // the 3D view's edges smoothed by a filter on the way to the screen
    float drawDistance;     // metres the cameras see
    float particleDensity;  // share of particles emitted
    float grassShare;       // grass tufts placed, as a share of the standard number
    float bushShare;        // share of the bushes placed
    float fogStart, fogEnd; // metres; the fog closes before the draw distance cuts the view
    float detailScale;      // how far grass, bushes and rocks show and trees keep their full detail
    float renderScale; // share of the screen's resolution the 3D view is drawn at (the 2D layer stays sharp)
    bool lensDistortion; // the scope's barrel distortion (a copy and a pass over the lens each scoped frame)
};

// "mid" is the game's standard look (an empty store counts as "mid"); "low" trades view, dressing and the
// scope's lens distortion for speed; "high" adds grass, clears the haze further out and smooths edges with
// a filter pass. No level multisamples: at 1280 x 720 on a software renderer 4x multisampling costs about
// 40 % of the frame and 33 MB of samples, the filter (a copy of the view and a pass over it) about a quarter
// of the frame and one screen of colour, 4 MB. Every level draws the 3D view at full resolution: drawn
// straight into the window it is as fast as a smaller view stretched into it (which needs a target of its
// own, a copy and a wait for it), and sharper.
inline constexpr Level kLow{"low", false, 300.f, 0.4f, 0.25f, 0.5f, 50.f, 280.f, 0.5f, 1.f, false};
inline constexpr Level kMid{"mid", false, 1000.f, 1.f, 1.f, 1.f, 90.f, 520.f, 1.f, 1.f, true};
inline constexpr Level kHigh{"high", true, 1000.f, 1.f, 1.6f, 1.f, 120.f, 700.f, 1.6f, 1.f, true};

/// The level a stored value names; any other value counts as "mid".
const Level& fromStored(std::string_view stored);
/// The level the store holds now.
const Level& current();
/// Hands the level's rendering share to the engine (anti-aliasing, draw distance, particles). Scene content
/// reads the densities when it is built.
void apply(const Level& level);

} // namespace game::graphics
