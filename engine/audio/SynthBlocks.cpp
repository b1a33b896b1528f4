/*
 * Builds short mono buffers by running noise or oscillators through filters and decay envelopes.
 * Each noise-based builder draws from the caller's generator, so the number and order of draws
 * decide what later sounds get from it. Levels are not limited here and may pass ±1. join() lays
 * finished pieces on a common timeline through Synth::mix.
 */
#include "engine/audio/SynthBlocks.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
using Buf = SynthBlocks::Buf;
using Biquad = Synth::Biquad;
using OnePole = Synth::OnePole;
constexpr float kR = float(Synth::kRate);
} // namespace

Buf SynthBlocks::click(Synth::Noise& n, float hz, float q, float decay, float length) {
    Buf b(size_t(Synth::samples(length)));
    Biquad bp = Biquad::bandpass(hz, q);
    // 1.2 ms is 26 samples of full-level noise; the quieter noise under it fades by `decay`.
    const int burst = Synth::samples(0.0012f);
    float env = 1.f;
    const float k = Synth::decayFactor(decay);
    for (size_t i = 0; i < b.size(); ++i) {
        float x = (int(i) < burst ? n.next() : 0.f) + n.next() * env * 0.25f;
        b[i] = bp.process(x) * 3.f;
        env *= k;
    }
    return b;
}

// A half sine over the length gives the rise and fall. Noise smoothed at 60 Hz makes the slow
// grain: `grain` 0 leaves the level steady, 1 lets the grain drive it entirely.
Buf SynthBlocks::scrape(Synth::Noise& n, float length, float hz, float q, float grain) {
    Buf b(size_t(Synth::samples(length)));
    Biquad bp = Biquad::bandpass(hz, q);
    OnePole g = OnePole::lowpass(60.f);
    for (size_t i = 0; i < b.size(); ++i) {
        float u = float(i) / float(b.size());
        float shape = std::sin(3.14159f * u);
        float grains = 1.f - grain + grain * std::abs(g.process(n.next())) * 6.f;
        b[i] = bp.process(n.next()) * shape * grains;
    }
    return b;
}

// The envelope comes after the filter, so the filter's own ringing fades with it.
Buf SynthBlocks::thud(Synth::Noise& n, float hz, float decay, float length) {
    Buf b(size_t(Synth::samples(length)));
    Biquad lp = Biquad::lowpass(hz, 0.9f);
    float env = 1.f;
    const float k = Synth::decayFactor(decay);
    for (auto& s : b) {
        s = lp.process(n.next()) * env;
        env *= k;
    }
    return b;
}

Buf SynthBlocks::ring(Synth::Noise& n, std::initializer_list<Partial> partials, float scale, float length) {
    Buf b(size_t(Synth::samples(length)));
    for (const Partial& p : partials) {
        float phase = n.uniform(), env = p.gain;
        const float step = p.hz * scale / kR, k = Synth::decayFactor(p.decay);
        // Partials at or above 9922.5 Hz are left out, as 6000 Hz at scale 2 would be. The phase
        // was drawn before this test, so a skipped partial uses up one noise value all the same
        // and the strike's noise stays unchanged.
        if (p.hz * scale >= 0.45f * kR) continue;
        for (auto& s : b) {
            s += Synth::sine(phase) * env;
            phase += step;
            env *= k;
        }
    }
    Biquad hp = Biquad::highpass(2500.f, 0.7f);
    float env = 1.f;
    const float k = Synth::decayFactor(0.003f);
    for (auto& s : b) { // the strike itself
        s += hp.process(n.next()) * env * 0.6f;
        env *= k;
    }
    return b;
}

Buf SynthBlocks::tone(float hz, float length, float attack, float decay,
                      std::initializer_list<float> harmonics, float detune) {
    Buf b(size_t(Synth::samples(length)));
    std::vector<Synth::Phasor> osc;
    std::vector<float> gains;
    float h = 1.f;
    for (float g : harmonics) {
        // Detune stretches the upper harmonics more: at 440 Hz and 0.01 the second is 880 × 1.01 =
        // 888.8 Hz, the third 1320 × 1.02 = 1346.4 Hz.
        float f = hz * h * (1.f + detune * (h - 1.f));
        if (f < 0.45f * kR) {
            osc.emplace_back(f);
            gains.push_back(g);
        }
        // Counts skipped harmonics too, so a gain's place in the list fixes its harmonic number.
        h += 1.f;
    }
    const int atk = std::max(1, Synth::samples(attack));
    const float k = Synth::decayFactor(decay);
    float env = 1.f;
    for (size_t i = 0; i < b.size(); ++i) {
        float v = 0.f;
        for (size_t j = 0; j < osc.size(); ++j)
            v += osc[j].next() * gains[j];
        // The level climbs linearly from 0, and the decay starts only once the attack is over,
        // from full level.
        if (int(i) < atk) {
            b[i] = v * float(i) / float(atk);
        } else {
            b[i] = v * env;
            env *= k;
        }
    }
    return b;
}

// Overlapping pieces add up, and whatever runs past `length` is cut off.
Buf SynthBlocks::join(std::initializer_list<std::pair<float, Buf>> parts, float length) {
    Buf b(size_t(Synth::samples(length)));
    for (const auto& [at, part] : parts)
        Synth::mix(b, part, at, 1.f);
    return b;
}

} // namespace eng
