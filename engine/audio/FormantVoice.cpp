/*
 * Renders a voice by running a saw-and-noise source through a low-pass and parallel band-pass
 * filters, syllable by syllable, into one buffer. Pitch and loudness are computed once per
 * 16-sample block, while the oscillator and filters run on each sample. Pitch wander, roughness
 * and breath all draw from the same Noise in turn, so changing the order or number of draws
 * changes the sound.
 */
#include "engine/audio/FormantVoice.h"

#include "engine/audio/SynthBlocks.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
using Biquad = Synth::Biquad;
using OnePole = Synth::OnePole;
constexpr float kR = float(Synth::kRate);

// Interpolates linearly between contour points, which must be sorted by position, and holds the
// end values outside them. With points (0, 100) and (1, 200), u = 0.25 gives 125 Hz.
float pitchAt(const std::vector<std::pair<float, float>>& c, float u) {
    if (c.empty()) return 200.f;
    if (u <= c.front().first) return c.front().second;
    for (size_t i = 1; i < c.size(); ++i)
        if (u <= c[i].first) {
            float span = c[i].first - c[i - 1].first;
            return SynthBlocks::lerp(c[i - 1].second, c[i].second,
                                     span > 0.f ? (u - c[i - 1].first) / span : 1.f);
        }
    return c.back().second;
}
} // namespace

std::vector<float> FormantVoice::render(Synth::Noise& n) const {
    const FormantVoice& v = *this;
    const auto smooth = [](float u) { return SynthBlocks::smooth(u); };
    // Pitch, envelope and formants move at a control rate of one value per block; the source and the
    // filters run per sample, with the envelope ramped across each block.
    constexpr int kBlock = 16;
    constexpr float kControlRate = kR / kBlock;
    std::vector<float> b(size_t(Synth::samples(v.length)));
    const int syl = std::max(1, v.syllables);
    // What the gaps leave is shared equally: 1 s with three syllables and 0.06 s gaps gives (1 -
    // 0.12) / 3, about 0.293 s each.
    const float sylLen = std::max(0.02f, (v.length - v.gap * float(syl - 1)) / float(syl));
    std::vector<Biquad> f(v.formants.size());
    OnePole bright = OnePole::lowpass(v.bright);
    // The coefficient is worked out for the control rate because these filters are stepped once
    // per block, not once per sample.
    auto controlPole = [&](float hz) {
        OnePole p;
        p.a = 1.f - std::exp(-2.f * 3.14159265f * hz / kControlRate);
        return p;
    };
    OnePole wander = controlPole(6.f), flutter = controlPole(std::max(1.f, v.roughHz));
    // Scales u so that the ramp ends after the attack time: a 0.3 s syllable with a 0.03 s attack
    // gives 10, reaching 1 at u = 0.1.
    const float inAttack = sylLen / std::max(0.005f, v.attack),
                inRelease = sylLen / std::max(0.005f, v.release);
    auto envAt = [&](float u) { return smooth(u * inAttack) * smooth((1.f - u) * inRelease); };
    float phase = 0.f, vib = 0.f, trem = 0.f, level = 0.f;
    for (int s = 0; s < syl; ++s) {
        const size_t start = size_t(Synth::samples(float(s) * (sylLen + v.gap)));
        // A syllable starting past the buffer's end gets length 0, and the inner min keeps the
        // unsigned subtraction from wrapping.
        const size_t len = std::min(size_t(Synth::samples(sylLen)), b.size() - std::min(b.size(), start));
        const float syllableGain = 1.f - 0.12f * float(s); // later syllables a little softer
        const float du = 1.f / float(Synth::samples(sylLen));
        for (size_t i0 = 0; i0 < len; i0 += kBlock) {
            const float u = float(i0) * du;
            if (i0 % 64 == 0)
                for (size_t k = 0; k < f.size(); ++k) {
                    float open = 1.f - v.formantOpen * (1.f - smooth(u * 2.f));
                    f[k].retune(Biquad::bandpass(v.formants[k].hz * open, v.formants[k].q));
                }
            float hz = pitchAt(v.pitch, u);
            hz *= 1.f + v.vibrato * Synth::sine(vib) + v.jitter * wander.process(n.next()) * 8.f;
            const float step = std::clamp(hz, 20.f, 0.4f * kR) / kR;
            vib += v.vibratoHz / kControlRate;
            float target = envAt(u + float(kBlock) * du) * syllableGain;
            target *= 1.f - v.tremolo * (0.5f + 0.5f * Synth::sine(trem));
            trem += v.tremoloHz / kControlRate;
            if (v.rough > 0.f)
                target *= 1.f - v.rough + v.rough * std::min(1.f, std::abs(flutter.process(n.next())) * 5.f);
            // Each syllable starts from its own envelope, not from the level the previous one
            // ended on.
            if (i0 == 0) level = envAt(0.f) * syllableGain;
            const size_t end = std::min(len, i0 + kBlock);
            const float dl = (target - level) / float(kBlock);
            float* out = b.data() + start;
            for (size_t i = i0; i < end; ++i) {
                // The phase runs on across blocks and syllables, so a pitch change doesn't make
                // the waveform jump.
                phase = Synth::frac(phase + step);
                float src = Synth::saw(phase, step) * (1.f - v.breath) + n.next() * v.breath;
                src = bright.process(src);
                float y = f.empty() ? src : 0.f;
                for (size_t k = 0; k < f.size(); ++k)
                    y += f[k].process(src) * v.formants[k].gain;
                out[i] += y * level;
                level += dl;
            }
        }
    }
    return b;
}

} // namespace eng
