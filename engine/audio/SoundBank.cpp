/*
 * Builds a set of named clips up front and then only looks them up. The constructor runs the jobs
 * on several threads, sums the pieces that share a name, stores each sum as a clip and adds the
 * aliases last. Threads touch only the raw sample arrays; clips_ is filled by the constructing
 * thread after they have joined.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

namespace eng {

namespace {

// Each piece has its own noise, seeded from its name, so pieces can run in any order on any thread and
// adding a sound never changes the others.
uint32_t seedFor(const std::string& name, size_t part, uint32_t seed) {
    uint32_t h = 2166136261u ^ seed;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    // The part number separates pieces that share a name, and setting the lowest bit keeps the
    // seed from being 0.
    return (h ^ uint32_t(part + 1) * 2654435761u) | 1u;
}

} // namespace

void SoundBank::add(std::string name, std::vector<float> samples, float peak) {
    Synth::normalize(samples, peak);
    auto clip = AudioClip::fromFloatAs16(name, std::move(samples), 1, kSampleRate);
    if (clip) clips_[std::move(name)] = std::move(clip);
}

// Both names share one clip. An unknown target is skipped silently, so an alias of an alias must
// come after it in the list.
void SoundBank::alias(std::string name, std::string_view target) {
    auto it = clips_.find(target);
    if (it != clips_.end()) clips_[std::move(name)] = it->second;
}

SoundBank::SoundBank(uint32_t seed, const std::vector<Job>& work, const std::vector<Alias>& aliases,
                     int threads) {
    std::vector<std::vector<float>> out(work.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // fetch_add gives each index to one worker, which writes only out[i], so no lock is
        // needed.
        for (size_t i; (i = next.fetch_add(1)) < work.size();) {
            // Counts earlier jobs of the same name: for a, b, a the third job is part 1, whichever
            // thread runs it.
            size_t part = 0;
            for (size_t k = 0; k < i; ++k)
                part += work[k].name == work[i].name;
            Synth::Noise n(seedFor(work[i].name, part, seed));
            out[i] = work[i].make(n);
        }
    };
    // The pieces are independent: spread them over a few cores when there are some.
    const unsigned cores =
        threads > 0 ? unsigned(threads) : std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    // The constructing thread works too, so four cores mean three helpers.
    const unsigned helpers = std::min(cores, 16u) - 1u;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < helpers; ++t) {
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones we have (and this one) do the rest
        }
    }
    worker();
    for (auto& t : pool)
        t.join();

    for (size_t i = 0; i < work.size(); ++i) {
        // Empty either because the job made nothing or because an earlier piece of that name
        // already absorbed it.
        if (out[i].empty()) continue;
        std::vector<float> sum = std::move(out[i]);
        for (size_t k = i + 1; k < work.size(); ++k)
            if (work[k].name == work[i].name) {
                // Pads to the longer piece: 3 samples plus 5 give 5.
                sum.resize(std::max(sum.size(), out[k].size()), 0.f);
                for (size_t s = 0; s < out[k].size(); ++s)
                    sum[s] += out[k][s];
                out[k].clear();
            }
        // The peak comes from the first non-empty piece of the name; the other pieces' peaks are
        // ignored.
        add(work[i].name, std::move(sum), work[i].peak);
    }
    for (const Alias& a : aliases)
        alias(a.name, a.target);
}

std::shared_ptr<AudioClip> SoundBank::get(std::string_view name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Log::errorf("No sound named '{}'", name);
        return nullptr;
    }
    return it->second;
}

bool SoundBank::has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

// Collects base1, base2 and so on up to the first missing number, so with 1, 2 and 4 present it
// returns two clips.
std::vector<std::shared_ptr<AudioClip>> SoundBank::variants(std::string_view base) const {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (int i = 1;; ++i) {
        auto it = clips_.find(std::string(base) + std::to_string(i));
        if (it == clips_.end()) break;
        out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_)
        out.push_back(name);
    return out;
}

} // namespace eng
