#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AudioClip;

/// Every sound of the game, synthesised at start and looked up by name.
///
/// Names: "shot_rifle1".."shot_rifle4", "shot_pistol", "shot_shotgun", "shot_revolver", "shot_mg",
/// "bolt_start", "bolt_end", "reload_start", "reload_end", "empty_click", "shell_clink" (and
/// "shell_clink1".."3"), "step_normal", "step_dirt", "step_wood", "step_metal" (each also "…1".."…4"),
/// "call_<species>" for every name in species(), "growl" ("growl1", "growl2"), "player_hurt",
/// "impact_body1".."3", "impact_ground", "explosion", "flamethrower_loop", "disc_cutter_loop",
/// "coilgun_hum", "weapon_switch", "weapon_ready", "pump", "melee_swing", "grenade_throw", "ui_click",
/// "menu_music". The "_loop", "_hum" and "_music" sounds loop seamlessly.
class SoundBank {
  public:
    static constexpr int kSampleRate = 22050;

    /// Synthesises everything now; the same seed gives the same samples. `threads` 0 uses up to four cores.
    explicit SoundBank(uint32_t seed = 1, int threads = 0);
    /// The process-wide bank, built on first use.
    static SoundBank& shared();

    /// The clip of a name; null with a log line when there is none.
    std::shared_ptr<AudioClip> get(std::string_view name) const;
    bool has(std::string_view name) const;
    /// "base1", "base2", … in order: the variants of a sound (footsteps, shell clinks).
    std::vector<std::shared_ptr<AudioClip>> variants(std::string_view base) const;
    std::vector<std::string> names() const;
    size_t size() const { return clips_.size(); }
    /// The species that have a call: "call_" + name.
    static const std::vector<std::string>& species();

  private:
    void add(std::string name, std::vector<float> samples, float peak);
    void alias(std::string name, std::string_view target);

    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

} // namespace eng
