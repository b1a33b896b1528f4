#pragma once
#include "engine/audio/SoundBank.h"

#include <string>
#include <vector>

namespace game::species {
struct Species;
}

namespace game {

/// Every sound of the game, synthesised at start and looked up by name in bank().
///
/// Names: each rifle's report (its row's shotSound, "shot_rifle1".."shot_rifle4"), "shot_pistol",
/// "shot_shotgun", "shot_revolver", "shot_mg", "bolt_start", "bolt_end", "reload_start", "reload_end",
/// "empty_click", "shell_clink" (and "shell_clink1".."3"), "step_normal", "step_dirt", "step_wood",
/// "step_metal" (each also "…1".."…4"), callName() of every species, "growl" ("growl1", "growl2"),
/// "player_hurt", "impact_body1".."3", "impact_ground", "explosion", "flamethrower_loop",
/// "disc_cutter_loop", "coilgun_hum", "weapon_switch", "weapon_ready", "pump", "melee_swing",
/// "grenade_throw", "ui_click", "menu_music". The "_loop", "_hum" and "_music" sounds loop seamlessly.
class Sounds {
  public:
    /// The recipes of every sound.
    static std::vector<eng::SoundBank::Job> jobs();
    /// Second names: "shell_clink", "growl" and each "step_<surface>" for their first take.
    static std::vector<eng::SoundBank::Alias> aliases();
    /// The process-wide bank, built on first use with seed 1.
    static eng::SoundBank& bank();
    /// The name of a species' call: "call_<call>".
    static std::string callName(const species::Species& sp);
};

} // namespace game
