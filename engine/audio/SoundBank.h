#pragma once
#include "engine/audio/Synth.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AudioClip;

/// Named sounds synthesised at start from recipes and looked up by name.
///
/// A recipe is a list of jobs; jobs sharing a name are summed into one sound, which is then normalised to
/// the job's peak. An alias gives a second name to a sound ("step" for "step1").
class SoundBank {
  public:
    static constexpr int kSampleRate = Synth::kRate;

    /// One piece of synthesis, given its own noise generator.
    struct Job {
        std::string name;
        float peak;
        std::function<std::vector<float>(Synth::Noise&)> make;
    };
    struct Alias {
        std::string name, target;
    };

    /// Synthesises every job now; the same seed gives the same samples. `threads` 0 uses up to four cores.
    SoundBank(uint32_t seed, const std::vector<Job>& jobs, const std::vector<Alias>& aliases = {},
              int threads = 0);

    /// The clip of a name; null with a log line when there is none.
    std::shared_ptr<AudioClip> get(std::string_view name) const;
    bool has(std::string_view name) const;
    /// "base1", "base2", … in order: the variants of a sound (footsteps, shell clinks).
    std::vector<std::shared_ptr<AudioClip>> variants(std::string_view base) const;
    std::vector<std::string> names() const;
    size_t size() const { return clips_.size(); }

  private:
    void add(std::string name, std::vector<float> samples, float peak);
    void alias(std::string name, std::string_view target);

    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

} // namespace eng
