/*
 * Synthesises a rifle shot as samples. Filtered noise makes the crack, the blast body and the
 * tail, and a falling sine makes the thump; each has its own decay. The dry mix then gets up to
 * two echoes, is soft-clipped and faded out at the end.
 */
#include "game/content/Gunshot.h"

#include "engine/audio/SynthBlocks.h"

#include <cmath>
#include <utility>

namespace game {

std::vector<float> Gunshot::render(eng::Synth::Noise& n) const {
    using eng::Synth;
    using Biquad = Synth::Biquad;
    using OnePole = Synth::OnePole;
    constexpr float kInvR = 1.f / float(Synth::kRate);
    const Gunshot& s = *this;
    std::vector<float> b(size_t(Synth::samples(s.length)));
    Biquad crackHp = Biquad::highpass(s.crackHz, 0.8f);
    OnePole body1 = OnePole::lowpass(s.bodyCut0), body2 = OnePole::lowpass(s.bodyCut0);
    OnePole tailLp = OnePole::lowpass(650.f);
    float ec = 1.f, eb = 1.f, et = 1.f, etail = 1.f, phase = 0.f;
    const float kc = Synth::decayFactor(0.004f), kb = Synth::decayFactor(s.bodyTau),
                kt = Synth::decayFactor(s.thumpTau), ktail = Synth::decayFactor(s.tailTau);
    const int attack = Synth::samples(0.0008f);
    float drop = 1.f; // the thump starts high and falls to its pitch
    const float thumpStep = s.thumpHz * kInvR;
    const float kd = Synth::decayFactor(0.015f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) * kInvR;
        // New cutoffs every 32 samples spare an exponential per sample.
        if (i % 32 == 0) { // the muzzle blast darkens as it decays
            float cut = s.bodyCut1 + (s.bodyCut0 - s.bodyCut1) * std::exp(-t / 0.06f);
            body1.setCutoff(cut);
            body2.setCutoff(cut);
        }
        const float w = n.next();
        const float a = int(i) < attack ? float(i) / float(attack) : 1.f;
        float crack = crackHp.process(w) * ec * s.crackGain;
        float bodyS = body2.process(body1.process(w)) * eb * s.bodyGain * a;
        // The step starts at 2.5 times its final size, so a 60 Hz thump begins at 150 Hz and
        // settles within a few hundredths of a second.
        phase += thumpStep * (1.f + 1.5f * drop);
        drop *= kd;
        float thump = Synth::sine(phase) * et * s.thumpGain * a;
        float tail = tailLp.process(w) * etail * s.tailGain * eng::SynthBlocks::smooth(t * (1.f / 0.03f));
        b[i] = crack + bodyS + thump + tail;
        ec *= kc, eb *= kb, et *= kt, etail *= ktail;
    }
    // Echoes off the hills: darker, quieter copies.
    const std::vector<float> dry = b;
    // Both echoes read the dry copy, so the second does not repeat the first. A delay of zero or
    // less turns an echo off, and one beyond the buffer adds nothing.
    for (auto [delay, gain] : {std::pair{s.echo1, 0.32f}, std::pair{s.echo2, 0.16f}}) {
        if (delay <= 0.f) continue;
        OnePole lp = OnePole::lowpass(1200.f);
        const size_t d = size_t(Synth::samples(delay));
        for (size_t i = d; i < b.size(); ++i)
            b[i] += lp.process(dry[i - d]) * gain;
    }
    for (auto& v : b)
        v = Synth::softClip(v * s.drive);
    // After the clipping, so the drive cannot lift the faded end again.
    Synth::fadeEdges(b, 0.f, 0.03f);
    return b;
}

} // namespace game
