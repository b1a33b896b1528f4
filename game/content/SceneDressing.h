#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng
namespace game::hud {
struct Hud;
struct Panels;
} // namespace game::hud

// Small touches placed around the scenes: flickering cabin lanterns, chimney smoke that keeps drifting in
// slow motion, a pond, bird calls, a windmill, a sweeping tower beacon, scrolling clouds, wound streaks.
namespace game::dressing {

/// Lanterns, smoke, windmill and beacon at the settlements; pond and bird calls in the woods.
void dressEnvironments(eng::Scene& s, eng::Object& environments);
/// The in-play screen's small controls: a fold button for the zoom slider, and the level-complete panel
/// that shows its trophy line and stops the clock the moment it opens.
void dressHud(eng::Scene& s, const hud::Hud& h, const hud::Panels& p);
/// A streak of blood on a fresh wound that runs down once and goes (for a hit effect's root).
void addWoundStreak(eng::Object& effect);
/// Slow clouds drifting across the sky behind a menu or start-up backdrop.
void addCloudBand(eng::Scene& s);

} // namespace game::dressing
